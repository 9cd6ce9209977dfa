/*
 * Runs the anthology queries against a small database written anew for each test in a temporary
 * folder. SetUp makes the file from the script, the queries open it through the fixture's manager,
 * and the tests compare the rows that come back, including when the file is gone.
 */
#include "anthology/anthology_queries.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "data/db_scratch.h"
#include "support/temp_dir.h"

namespace {

// Rows go in out of number order, so results in insertion order would fail. Poem 3 has a NULL
// introduction, and poem 9 holds a quote, written '' in SQL, a percent sign and an underscore.
const char* const kScript = R"(
    CREATE TABLE t_kind (D_NUM INTEGER PRIMARY KEY, D_KIND TEXT);
    CREATE TABLE t_shi (D_ID INTEGER PRIMARY KEY, D_TITLE TEXT, D_AUTHOR TEXT, D_KIND TEXT,
                        D_KIND_ID INTEGER, D_SHI TEXT, D_INTROSHI TEXT);
    INSERT INTO t_kind VALUES (2, '七言绝句'), (1, '五言绝句');
    INSERT INTO t_shi VALUES (12, '静夜思', '李白', '五言绝句', 1, '床前明月光', 'a');
    INSERT INTO t_shi VALUES (3, '登鹳雀楼', '王之涣', '五言绝句', 1, '白日依山尽', NULL);
    INSERT INTO t_shi VALUES (7, '早发白帝城', '李白', '七言绝句', 2, '朝辞白帝彩云间', 'b');
    INSERT INTO t_shi VALUES (9, '月下独酌', '李白', '七言绝句', 2, 'It''s 50% 月_光', 'c');
)";

class AnthologyQueriesTest : public ::testing::Test {
  protected:
    void SetUp() override { makeDatabase(dir_.file(anthology::kDatabase), kScript); }

    // Row order is kept, so comparing with a vector checks the sort as well.
    std::vector<int> ids(const QueryResult& rows) {
        std::vector<int> out;
        for (const auto& row : rows) {
            out.push_back(std::stoi(row.at("D_ID")));
        }
        return out;
    }

    // Declared before db_, which takes its path when constructed.
    TempDir dir_;
    ResourcesDbSqliteManager db_{dir_.path()};
};

TEST_F(AnthologyQueriesTest, KindsComeByNumber) {
    QueryResult kinds = anthology::searchKinds(db_);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].at("D_NUM"), "1");
    EXPECT_EQ(kinds[0].at("D_KIND"), "五言绝句");
    EXPECT_EQ(kinds[1].at("D_KIND"), "七言绝句");
    // The query leaves the database closed behind it.
    EXPECT_FALSE(db_.isOpen());
}

TEST_F(AnthologyQueriesTest, CriteriaCombineWithAndInPoemOrder) {
    struct Case {
        int kind;
        std::string author, title, verse;
        std::vector<int> expected;
    };
    // Kind 0 and empty texts set no limit. Texts match as parts, with % and _ as wildcards, so "%"
    // finds all four poems, while the quoted OR is only text and finds none.
    const std::vector<Case> cases = {
        {0, "", "", "", {3, 7, 9, 12}},  {1, "", "", "", {3, 12}},
        {2, "", "", "", {7, 9}},         {5, "", "", "", {}},
        {0, "李", "", "", {7, 9, 12}},   {1, "李白", "", "", {12}},
        {0, "", "白", "", {7}},          {0, "", "", "月", {9, 12}},
        {2, "李白", "", "月", {9}},      {2, "李白", "早", "月", {}},
        {0, "", "", "'", {9}},           {0, "", "", "50%", {9}},
        {0, "", "", "月_", {9, 12}},  // "_" is any one character: 明月光 and 月_光
        {0, "", "", "%", {3, 7, 9, 12}}, {0, "' OR 1=1 --", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.kind << " [" << c.author << "] [" << c.title << "] [" << c.verse << "]");
        QueryResult rows = anthology::searchPoems(db_, c.kind, c.author, c.title, c.verse);
        EXPECT_EQ(ids(rows), c.expected);
        for (const auto& row : rows) {
            EXPECT_EQ(row.size(), 4u);  // D_ID, D_TITLE, D_AUTHOR, D_KIND
        }
    }
}

TEST_F(AnthologyQueriesTest, OnePoemByNumber) {
    QueryResult rows = anthology::searchPoem(db_, 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("D_TITLE"), "登鹳雀楼");
    // NULL arrives as an empty string.
    EXPECT_EQ(rows[0].at("D_INTROSHI"), "");
    EXPECT_EQ(rows[0].size(), 7u);
    EXPECT_TRUE(anthology::searchPoem(db_, 4).empty());
}

TEST_F(AnthologyQueriesTest, NoDatabaseGivesEmptyResults) {
    std::filesystem::remove(dir_.file(anthology::kDatabase));
    EXPECT_TRUE(anthology::searchKinds(db_).empty());
    EXPECT_TRUE(anthology::searchPoems(db_, 0, "", "", "").empty());
    EXPECT_TRUE(anthology::searchPoem(db_, 3).empty());
    // Looking for poems must not create the missing file.
    EXPECT_FALSE(std::filesystem::exists(dir_.file(anthology::kDatabase)));
}

}  // namespace
