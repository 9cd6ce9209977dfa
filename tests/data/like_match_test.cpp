#include "data/like_match.h"

#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// SQLite's own LIKE on a connection that has not been given ours.
class BuiltinLike {
  public:
    BuiltinLike() {
        sqlite3_open(":memory:", &db_);
        sqlite3_prepare_v2(db_, "SELECT ?2 LIKE ?1", -1, &stmt_, nullptr);
    }
    ~BuiltinLike() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    bool operator()(const std::string& pattern, const std::string& text) {
        sqlite3_reset(stmt_);
        sqlite3_bind_text(stmt_, 1, pattern.data(), int(pattern.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt_, 2, text.data(), int(text.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt_), SQLITE_ROW);
        return sqlite3_column_int(stmt_, 0) != 0;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += char(v);
    }
    return out;
}

// "%" + text + "%", the search screen's pattern.
std::string around(const std::string& text) {
    std::string pattern(1, '%');
    pattern.append(text);
    pattern.push_back('%');
    return pattern;
}

TEST(LikeMatchTest, AgreesWithSqliteOnHandPickedCases) {
    const std::string stray = bytes({0xa9});                    // a lone continuation byte
    const std::string overlong = bytes({0xe0, 0x82, 0xa9});     // "©" in three bytes
    const std::string cut = bytes({0xe6, 0x9c});                // "月" without its last byte
    const std::string extra = bytes({0xe6, 0x9c, 0x88, 0x88});  // "月" and one byte too many
    const std::string surrogate = bytes({0xed, 0xa0, 0x80});
    const std::string fffe = bytes({0xef, 0xbf, 0xbe});
    const std::string replacement = bytes({0xef, 0xbf, 0xbd});
    const std::string astral = bytes({0xf0, 0xa0, 0x80, 0x80});  // U+20000
    struct Case {
        std::string pattern, text;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"%月%", "床前明月光", true},
        {"%月%", "床前明光", false},
        {"%明月%", "床前明月光", true},
        {"%月明%", "床前明月光", false},
        {"%月%", "", false},
        {"%，%", "床前明月光，疑是地上霜。", true},
        {"%\\r\\n%", "床前\\r\\n明月", true},
        {"%50%", "It's 50% 月_光", true},
        {"%月_%", "明月光", true},
        {"%月_%", "明月", false},
        {"%%", "", true},
        {"%", "x", true},
        {"月%", "月光", true},
        {"%光", "月光", true},
        {"月", "月", true},
        {"%ab%", "xABy", true},         // ASCII letters match without case
        {"%é%", "É", false},            // other letters do not
        {"%月%", "月" + stray, false},  // the lone byte joins the character before it
        {"%©%", stray, true},           // SQLite reads a lone A9 as U+00A9
        {"%©%", overlong, true},        // and the overlong form as well
        {around("\xc2\xa9"), "x" + overlong, true},
        {"%月%", cut + "月", true},
        {"%月%", extra, false},  // the extra byte belongs to the character
        {"%月%", extra + "月", true},
        {around(surrogate), surrogate, true},
        {around(replacement), fffe, true},  // U+FFFE reads as U+FFFD
        {around(replacement), surrogate, true},
        {around(fffe), replacement, true},
        {around(astral), "山" + astral, true},
        {around(astral), "山", false},
        {around(cut), "月", false},  // a cut pattern reads as another character
        {around(stray), "©", true},
        {std::string("%月\0光%", 7), "月", true},   // the pattern ends at the NUL: "%月"
        {"%光%", std::string("月\0光", 7), false},  // and so does the text
    };
    BuiltinLike sqlite;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.pattern << "] [" << c.text << "]");
        EXPECT_EQ(sqlite(c.pattern, c.text), c.expected);  // the table itself is right
        EXPECT_EQ(like_match::matches(c.pattern, c.text), c.expected);
    }
}

TEST(LikeMatchTest, AgreesWithSqliteOnRandomTexts) {
    // Pieces that together reach every branch: plain and wide characters,
    // wildcards, letters of both cases, and each kind of broken UTF-8.
    const std::vector<std::string> pieces = {
        "月",
        "光",
        "，",
        "a",
        "A",
        "%",
        "_",
        "\\",
        " ",
        "1",
        bytes({0xa9}),
        bytes({0xc2, 0xa9}),
        bytes({0xe0, 0x82, 0xa9}),
        bytes({0xe6, 0x9c}),
        bytes({0x88}),
        bytes({0xed, 0xa0, 0x80}),
        bytes({0xef, 0xbf, 0xbe}),
        bytes({0xef, 0xbf, 0xbd}),
        bytes({0xf0, 0xa0, 0x80, 0x80}),
        bytes({0xf8, 0x88}),
        bytes({0xc0, 0x80}),
        bytes({0xe0}),
        bytes({0xf4, 0x90, 0x80, 0x80}),
    };
    std::mt19937 random(20240611);
    auto draw = [&](size_t most) {
        std::string out;
        for (size_t n = random() % (most + 1); n > 0; --n) {
            out += pieces[random() % pieces.size()];
        }
        return out;
    };
    BuiltinLike sqlite;
    for (int i = 0; i < 20000; ++i) {
        // Most patterns take the search screen's shape, "%" text "%".
        std::string pattern = i % 4 == 0 ? draw(4) : around(draw(3));
        // Long enough to cross the sixteen-byte blocks of the fast check.
        std::string text = draw(i % 3 == 0 ? 30 : 6);
        ASSERT_EQ(like_match::matches(pattern, text), sqlite(pattern, text))
            << "[" << pattern << "] [" << text << "]";
    }
}

TEST(LikeMatchTest, InstalledOnAConnectionItGivesSqlitesResults) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_TRUE(like_match::install(db));
    struct Case {
        const char* sql;
        int expected;  // -1: NULL
    };
    const Case cases[] = {
        {"SELECT '床前明月光' LIKE '%月%'", 1},
        {"SELECT 123 LIKE '%2%'", 1},  // numbers compare as their text
        {"SELECT NULL LIKE '%'", -1},
        {"SELECT 'x' LIKE NULL", -1},
        {"SELECT 'a%b' LIKE 'a!%b' ESCAPE '!'", 1},  // ESCAPE keeps SQLite's own
        {"SELECT 'axb' LIKE 'a!%b' ESCAPE '!'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, c.sql, -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        int got = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(stmt, 0);
        EXPECT_EQ(got, c.expected);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

}  // namespace
