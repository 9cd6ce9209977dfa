// The accessor's rows against a plain reading of the same statement: SQLite's
// own LIKE, every column read with sqlite3_column_text, rows as ordered maps.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anthology/anthology_queries.h"
#include "data/db_scratch.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Row = std::map<std::string, std::string>;

// Runs the statement straight through SQLite, without the accessor, so that the two results come
// about independently. A NULL becomes an empty string, and rows keep the order of the statement.
std::vector<Row> reference(const std::string& path, const std::string& sql,
                           const std::vector<SqlParam>& params) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    // SQLite counts parameters from 1, the vector from 0.
    for (size_t i = 0; i < params.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(stmt, int(i) + 1, text->c_str(), int(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, int(i) + 1, std::get<int64_t>(params[i]));
        }
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            // emplace ignores a name already in the map, so the first of several columns with one
            // name wins. The length comes from sqlite3_column_bytes, because a text may hold a NUL
            // that would end a plain C string early; it is asked for after sqlite3_column_text,
            // once the value is in text form.
            row.emplace(sqlite3_column_name(stmt, c),
                        value ? std::string(value, size_t(sqlite3_column_bytes(stmt, c))) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Turns the accessor's rows into the same maps and checks the row type on the way: a name may
// occur once in a row, and looking a value up by name must give what its position gives.
std::vector<Row> asMaps(const QueryResult& result) {
    std::vector<Row> rows;
    for (const ContentRow& r : result) {
        Row row;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_TRUE(row.emplace(r.nameAt(i), r.valueAt(i)).second);
            EXPECT_EQ(r[r.nameAt(i)], r.valueAt(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The search statement as the screen builds it, for the reference.
std::pair<std::string, std::vector<SqlParam>> searchStatement(int kind, const std::string& author,
                                                              const std::string& title,
                                                              const std::string& verse) {
    // The condition that is true for every row lets each filter start with AND, whether or not
    // another came before it. Kind 0 and empty texts add no filter.
    std::string sql = "SELECT D_ID, D_TITLE, D_AUTHOR, D_KIND FROM t_shi WHERE 1 = 1";
    std::vector<SqlParam> params;
    if (kind != 0) {
        sql += " AND D_KIND_ID = ?";
        params.emplace_back(int64_t(kind));
    }
    for (auto [column, text] :
         {std::pair{"D_AUTHOR", author}, std::pair{"D_TITLE", title}, std::pair{"D_SHI", verse}}) {
        if (!text.empty()) {
            sql += std::string(" AND ") + column + " LIKE ?";
            // The text is bound as it was typed, without escaping, so a "%" or "_" in it acts as a
            // LIKE wildcard.
            params.emplace_back("%" + text + "%");
        }
    }
    return {sql + " ORDER BY D_ID ASC", params};
}

struct Search {
    int kind;
    std::string author, title, verse;
};

// Besides ordinary words these hold wildcards, a quote, both cases of a letter and broken UTF-8.
// "\xe6\x9c" is the first two of the three bytes of 月, and "\xa9" is the last byte of ©. "\\r\\n"
// is four characters, backslashes included, as the generated verses store their line breaks. The
// entry with OR 1=1 is bound as a value, so it is just an author nobody has.
const std::vector<Search> kSearches = {
    {0, "", "", ""},         {1, "", "", ""},      {0, "", "", "月"},
    {0, "", "", "明月"},     {0, "李白", "", ""},  {2, "李", "", "月"},
    {0, "", "月", ""},       {0, "", "", "，"},    {0, "", "", "%"},
    {0, "", "", "_"},        {0, "", "", "月_光"}, {0, "", "", "50%"},
    {0, "", "", "\\r\\n"},   {0, "", "", "a"},     {0, "", "", "A"},
    {0, "", "", "'"},        {0, "", "", "©"},     {0, "", "", "\xa9"},
    {0, "", "", "\xe6\x9c"}, {0, "", "", "光"},    {0, "' OR 1=1 --", "", ""},
};

// dir must end with a separator, because the database name is appended to it directly. Every
// comparison covers the values and the order of the rows.
void expectSameSearches(const std::string& dir) {
    const std::string path = dir + anthology::kDatabase;
    ResourcesDbSqliteManager db(dir);
    for (const Search& s : kSearches) {
        SCOPED_TRACE(testing::Message()
                     << s.kind << " [" << s.author << "] [" << s.title << "] [" << s.verse << "]");
        auto [sql, params] = searchStatement(s.kind, s.author, s.title, s.verse);
        EXPECT_EQ(asMaps(anthology::searchPoems(db, s.kind, s.author, s.title, s.verse)),
                  reference(path, sql, params));
    }
    // In the generated collection 9999 does not exist, so both sides must also agree on an empty
    // result.
    for (int id : {1, 2, 3, 4, 5, 320, 9999}) {
        EXPECT_EQ(asMaps(anthology::searchPoem(db, id)),
                  reference(path, "SELECT * FROM t_shi WHERE D_ID = ?", {int64_t(id)}));
    }
    EXPECT_EQ(asMaps(anthology::searchKinds(db)),
              reference(path, "SELECT D_NUM, D_KIND FROM t_kind ORDER BY D_NUM ASC", {}));
}

TEST(SearchEquivalenceTest, FixtureCollection) {
    const std::string dir = std::string(VELMORA_FIXTURE_DIR) + "/";
    ASSERT_TRUE(fs::exists(dir + anthology::kDatabase));
    expectSameSearches(dir);
}

// NULLs, wildcards and quotes in the data, broken UTF-8, a NUL inside a text,
// numbers and a real where text is expected, and the covering index.
const char* const kGenerated = R"(
    CREATE TABLE t_kind (D_NUM INTEGER PRIMARY KEY, D_KIND TEXT);
    CREATE TABLE t_shi (D_ID INTEGER PRIMARY KEY, D_TITLE TEXT, D_AUTHOR TEXT, D_KIND TEXT,
                        D_KIND_ID INTEGER, D_SHI TEXT, D_INTROSHI TEXT);
    CREATE INDEX i_shi_list ON t_shi (D_ID, D_TITLE, D_AUTHOR, D_KIND, D_KIND_ID);
    INSERT INTO t_kind VALUES (1, '五言绝句'), (2, NULL), (3, 3.5);
    INSERT INTO t_shi VALUES (1, '静夜思', '李白', '五言绝句', 1, '床前明月光\r\n疑是地上霜', 'x');
    INSERT INTO t_shi VALUES (2, NULL, '李白', NULL, 2, '月_光 50% It''s', NULL);
    INSERT INTO t_shi VALUES (3, '月夜', NULL, '七言', NULL, NULL, '');
    INSERT INTO t_shi VALUES (4, 'A', 'a', 'k', 1, 'aAbB©', 7);
    INSERT INTO t_shi VALUES (5, CAST(X'E69C88' AS TEXT), 12, 1.5, 2, CAST(X'E69C88A9E58589' AS TEXT), NULL);
    INSERT INTO t_shi VALUES (6, '光', '杜甫', '', 1, CAST(X'A9E69C' AS TEXT) || '光', NULL);
    INSERT INTO t_shi VALUES (7, '夜', '杜甫', '', 1, CAST(X'E6889800E69C88' AS TEXT), NULL);
    INSERT INTO t_shi VALUES (320, '末', '王维', '五言绝句', 1, '，，月', 'y');
    INSERT INTO t_shi VALUES (8, '倒', '王维', '五言绝句', 1, '明月', 'y');
)";

// A title search for 月 must find poems 3 and 5 here and leave out poem 2, whose title is NULL and
// so matches no LIKE. Poem 3 has no kind number and stays out of every search by kind.
TEST(SearchEquivalenceTest, GeneratedCollection) {
    TempDir dir;
    makeDatabase(dir.file(anthology::kDatabase), kGenerated);
    expectSameSearches(dir.path());
}

// Both forms of searchData, with and without a parameter list, must treat repeated column names
// alike. The join yields id and n twice or more: for the row with a.id 1, n is the NULL of table
// a, read as empty, and not the 5 added at the end.
TEST(SearchEquivalenceTest, SameNamedColumnsKeepTheFirstInBothRunners) {
    TempDir dir;
    makeDatabase(dir.file("j.db"), R"(
        CREATE TABLE a (id INTEGER, name TEXT, n TEXT);
        CREATE TABLE b (id INTEGER, a_id INTEGER, name TEXT, zz TEXT);
        INSERT INTO a VALUES (1, 'one', NULL), (2, NULL, '%'), (3, '_', 'x');
        INSERT INTO b VALUES (10, 1, 'ten', 'z'), (20, 3, NULL, NULL);
    )");
    const std::string sql =
        "SELECT *, a.id AS id, 5 AS n FROM a LEFT JOIN b ON b.a_id = a.id ORDER BY a.id DESC";
    ResourcesDbSqliteManager db(dir.path());
    ASSERT_TRUE(db.openSqliteDatebase("j.db"));
    std::vector<Row> expected = reference(dir.file("j.db"), sql, {});
    // Each row of a appears once, also the one with no partner in b. The count keeps the
    // comparisons from passing on empty results.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(asMaps(db.searchData(sql)), expected);
    EXPECT_EQ(asMaps(db.searchData(sql, {})), expected);
    const std::string like = "SELECT * FROM a LEFT JOIN b ON b.a_id = a.id WHERE a.name LIKE ?";
    // "%_%" needs at least one character and skips the NULL name. "%n%" and "%N%" both find "one",
    // as LIKE ignores ASCII case. In the last pattern the backslash is an ordinary character,
    // because the statement has no ESCAPE clause.
    for (const char* pattern : {"%", "%_%", "%n%", "%N%", "%\\%"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(asMaps(db.searchData(like, {std::string(pattern)})),
                  reference(dir.file("j.db"), like, {std::string(pattern)}));
    }
}

}  // namespace
