// The search index against the plain LIKE query, on thousands of random
// criteria over thousands of Tang poems (some with ASCII letters, wildcards,
// quotes and characters beyond the Basic Multilingual Plane mixed in).
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anthology/anthology_queries.h"
#include "data/search_index.h"

namespace fs = std::filesystem;
using search_index::Narrowing;

namespace {

const std::string kDir = std::string(VELMORA_SEARCH_DB_DIR) + "/";

// Author, title and verse of every poem, each split into its UTF-8 characters.
using Chars = std::vector<std::string>;
std::vector<std::array<Chars, 3>> readPoems() {
    std::vector<std::array<Chars, 3>> poems;
    sqlite3* db = nullptr;
    const std::string path = kDir + anthology::kDatabase;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT D_AUTHOR, D_TITLE, D_SHI FROM t_shi", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::array<Chars, 3> poem;
        for (int c = 0; c < 3; ++c) {
            std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            for (size_t i = 0; i < text.size();) {
                size_t n = 1;
                while (i + n < text.size() &&
                       (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
                    ++n;
                }
                poem[size_t(c)].push_back(text.substr(i, n));
                i += n;
            }
        }
        poems.push_back(std::move(poem));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return poems;
}

// Characters that the index must read as LIKE does, and a few it cannot read.
const std::vector<std::string> kOdd = {"%",  "_",      "'", "\"", "\\", "a",    "A",
                                       "B",  "i",      "L", "𠀀", "𪚥", "月",   "，",
                                       "的", "\\r\\n", "ǅ", "é",  " ",  "\xa9", "\xe6\x9c"};

class Criteria {
  public:
    explicit Criteria(const std::vector<std::array<Chars, 3>>& poems) : poems_(poems) {}

    // Mostly a run of characters from some poem's field, sometimes bent.
    std::string text(size_t field) {
        if (chance(0.35)) {
            return "";
        }
        if (chance(0.05)) {
            return pick(kOdd) + (chance(0.5) ? pick(kOdd) : "");
        }
        const Chars& source = poems_[index(poems_.size())][chance(0.9) ? field : index(3)];
        std::vector<std::string> run;
        if (!source.empty()) {
            size_t length = 1 + index(std::min<size_t>(4, source.size()));
            size_t from = index(source.size() - length + 1);
            run.assign(source.begin() + ptrdiff_t(from), source.begin() + ptrdiff_t(from + length));
        }
        if (chance(0.25)) {
            run.insert(run.begin() + ptrdiff_t(index(run.size() + 1)), pick(kOdd));
        }
        if (chance(0.1) && !run.empty()) {
            run[index(run.size())] = pick(kOdd);
        }
        std::string out;
        for (const auto& c : run) {
            out += c;
        }
        return out;
    }
    int kind() { return chance(0.6) ? 0 : int(index(9)); }  // 8: no such kind

  private:
    bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }
    size_t index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    const std::string& pick(const std::vector<std::string>& v) { return v[index(v.size())]; }

    const std::vector<std::array<Chars, 3>>& poems_;
    std::mt19937 rng_{14};
};

std::vector<int> idsOf(const QueryResult& rows) {
    std::vector<int> ids;
    for (const ContentRow& row : rows) {
        ids.push_back(std::stoi(row["D_ID"]));
    }
    return ids;
}

std::vector<std::array<std::string, 4>> listOf(const QueryResult& rows) {
    std::vector<std::array<std::string, 4>> out;
    for (const ContentRow& r : rows) {
        out.push_back({r["D_ID"], r["D_TITLE"], r["D_AUTHOR"], r["D_KIND"]});
    }
    return out;
}

TEST(SearchIndexPropertyTest, IndexedSearchFindsExactlyWhatLikeFinds) {
    ASSERT_TRUE(fs::exists(kDir + anthology::kDatabase));
    const auto poems = readPoems();
    ASSERT_GE(poems.size(), 2000u);
    Criteria random(poems);
    ResourcesDbSqliteManager db(kDir);
    int found = 0;
    std::array<int, 3> narrowings{};  // by Narrowing::Kind
    for (int n = 0; n < 3000; ++n) {
        const int kind = random.kind();
        const std::string author = random.text(0), title = random.text(1), verse = random.text(2);
        SCOPED_TRACE(testing::Message() << "kind " << kind << " [" << author << "] [" << title
                                        << "] [" << verse << "]");
        const QueryResult plain = anthology::searchPoemsPlain(db, kind, author, title, verse);
        const std::vector<int> want = idsOf(plain);
        ASSERT_EQ(anthology::searchPoemIds(db, kind, author, title, verse), want);
        if (n % 5 == 0) {
            ASSERT_EQ(listOf(anthology::searchPoems(db, kind, author, title, verse)),
                      listOf(plain));
        }
        // The narrowing itself: exact means exact, candidates hold every match.
        ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
        std::vector<search_index::Equals> equals;
        if (kind != 0) {
            equals.push_back({"kind", kind});
        }
        Narrowing narrowed = search_index::narrow(
            db, {{"author", author}, {"title", title}, {"verse", verse}}, equals);
        db.closeDataBase();
        ++narrowings[size_t(narrowed.kind)];
        std::vector<int> named(narrowed.ids.begin(), narrowed.ids.end());
        if (narrowed.kind == Narrowing::Kind::Exact) {
            ASSERT_EQ(named, want);
        } else if (narrowed.kind == Narrowing::Kind::Candidates) {
            ASSERT_TRUE(std::includes(named.begin(), named.end(), want.begin(), want.end()));
        }
        found += want.empty() ? 0 : 1;
    }
    // The criteria reach every path and find poems often enough to mean something.
    EXPECT_GT(found, 500);
    for (int count : narrowings) {
        EXPECT_GT(count, 20);
    }
}

TEST(SearchIndexPropertyTest, ADatabaseWithoutTheIndexLeavesTheWorkToLike) {
    const std::string dir = std::string(VELMORA_FIXTURE_DIR) + "/";
    ResourcesDbSqliteManager db(dir);
    ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
    EXPECT_EQ(search_index::narrow(db, {{"verse", "月"}}, {}).kind, Narrowing::Kind::Unusable);
    db.closeDataBase();
    EXPECT_EQ(anthology::searchPoemIds(db, 0, "", "", "月"),
              idsOf(anthology::searchPoemsPlain(db, 0, "", "", "月")));
    EXPECT_FALSE(anthology::searchPoemIds(db, 0, "", "", "月").empty());
}

}  // namespace
