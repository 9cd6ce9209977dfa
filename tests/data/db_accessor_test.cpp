/*
 * Tests the SQLite accessor against small databases built from one script in a temporary
 * directory. Most tests run the same SQL through both forms of searchData, so pasted and bound
 * statements are held to the same results. Others use an accessor directly, to cover failed opens,
 * bound LIKE patterns and an open that has to wait for a copy still running on another thread.
 */
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "data/database_copy.h"
#include "data/db_scratch.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Row 1 has a NULL note, row 2 a NULL author, and row 3 an empty note. The title of row 3 holds a
// quote, a percent sign and an underscore, the characters that matter to quoting and to LIKE.
const char* const kScript = R"(
    CREATE TABLE t_author (id INTEGER PRIMARY KEY, d_name TEXT);
    CREATE TABLE t_shici (id INTEGER PRIMARY KEY, d_title TEXT, fk_author_id INTEGER, d_note TEXT);
    INSERT INTO t_author VALUES (7, '孟浩然');
    INSERT INTO t_shici VALUES (1, '春晓', 7, NULL);
    INSERT INTO t_shici VALUES (2, '江南', NULL, '民歌');
    INSERT INTO t_shici VALUES (3, 'It''s 100% a_b', 7, '');
)";

// The two ways a statement runs: pasted whole, or prepared with bound values.
struct Runner {
    const char* name;
    std::function<QueryResult(ResourcesDbSqliteManager&, const std::string&)> run;
};

const Runner kRunners[] = {
    {"exec",
     [](ResourcesDbSqliteManager& db, const std::string& sql) { return db.searchData(sql); }},
    {"bound",
     [](ResourcesDbSqliteManager& db, const std::string& sql) { return db.searchData(sql, {}); }},
};

class DbAccessorTest : public ::testing::Test {
  protected:
    void SetUp() override { makeDatabase(dir_.file("c.db"), kScript); }

    // Opens and closes a new accessor for each call, so whatever a later call sees has come from
    // the file and not from an earlier connection.
    QueryResult query(const Runner& runner, const std::string& sql) {
        ResourcesDbSqliteManager db(dir_.path());
        // EXPECT and not ASSERT, because gtest's fatal checks cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(db.openSqliteDatebase("c.db"));
        QueryResult rows = runner.run(db, sql);
        // The callers read the rows after this close, so a result must not depend on the open
        // connection.
        db.closeDataBase();
        EXPECT_FALSE(db.isOpen());
        return rows;
    }

    TempDir dir_;
};

TEST_F(DbAccessorTest, RowsAreTextMapsInStatementOrderWithNullAsEmpty) {
    for (const Runner& r : kRunners) {
        SCOPED_TRACE(r.name);
        QueryResult rows = query(r,
                                 "SELECT id, d_title, fk_author_id, d_note FROM t_shici "
                                 "ORDER BY id DESC");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].at("id"), "3");
        EXPECT_EQ(rows[1].at("id"), "2");
        EXPECT_EQ(rows[2].at("id"), "1");
        // NULL and empty text both arrive as a present, empty value.
        ASSERT_EQ(rows[2].count("d_note"), 1u);
        EXPECT_EQ(rows[2].at("d_note"), "");
        EXPECT_EQ(rows[1].at("fk_author_id"), "");
        EXPECT_EQ(rows[0].at("d_title"), "It's 100% a_b");
        EXPECT_EQ(rows[2].at("d_title"), "春晓");
        EXPECT_EQ(rows[0].size(), 4u);
    }
}

TEST_F(DbAccessorTest, JoinKeepsTheFirstOfTwoSameNamedColumns) {
    for (const Runner& r : kRunners) {
        SCOPED_TRACE(r.name);
        QueryResult rows = query(r,
                                 "SELECT * FROM t_shici LEFT JOIN t_author "
                                 "ON t_shici.fk_author_id = t_author.id ORDER BY t_shici.id");
        ASSERT_EQ(rows.size(), 3u);
        // The statement yields two columns called "id", the poem's first. If the later one won,
        // this row would give 7 and the next row, which has no author, an empty id.
        EXPECT_EQ(rows[0].at("id"), "1");  // the poem's, not the author's 7
        EXPECT_EQ(rows[0].at("d_name"), "孟浩然");
        EXPECT_EQ(rows[1].at("id"), "2");  // no author row: its "id" is NULL, the poem's stays
        EXPECT_EQ(rows[1].at("d_name"), "");
        EXPECT_EQ(rows[2].at("id"), "3");
    }
}

TEST_F(DbAccessorTest, NoMatchOrAFailingStatementGivesAnEmptyResult) {
    for (const Runner& r : kRunners) {
        SCOPED_TRACE(r.name);
        // An empty result does not tell a caller whether nothing matched or the statement failed.
        EXPECT_TRUE(query(r, "SELECT * FROM t_shici WHERE id = 99").empty());
        EXPECT_TRUE(query(r, "SELECT * FROM no_such_table").empty());
        EXPECT_TRUE(query(r, "SELEKT nonsense").empty());
    }
}

TEST_F(DbAccessorTest, OpensReadOnly) {
    for (const Runner& r : kRunners) {
        SCOPED_TRACE(r.name);
        query(r, "DELETE FROM t_shici");
        // The count runs on a new connection, so a DELETE that had reached the file would show up
        // here as fewer than 3 rows.
        EXPECT_EQ(query(r, "SELECT id FROM t_shici").size(), 3u);
    }
}

TEST_F(DbAccessorTest, MissingFileIsAnOpenFailureAndCreatesNothing) {
    ResourcesDbSqliteManager db(dir_.path());
    EXPECT_FALSE(db.openSqliteDatebase("velmora_v3.db"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.searchData("SELECT 1").empty());
    EXPECT_TRUE(db.searchData("SELECT ?", {std::string("x")}).empty());
    // SQLite's plain sqlite3_open creates a missing file, so this holds only while the accessor
    // opens without that permission.
    EXPECT_FALSE(fs::exists(dir_.file("velmora_v3.db")));
    // The existing database is still reachable through the same accessor.
    EXPECT_TRUE(db.openSqliteDatebase("c.db"));
    EXPECT_EQ(db.searchData("SELECT id FROM t_shici").size(), 3u);
}

TEST_F(DbAccessorTest, BoundTextsAreLikePatternsAndNothingElse) {
    struct Case {
        std::string pattern;
        std::vector<std::string> ids;
    };
    // The quote cases show that a bound text stays data: pasted into the SQL, the OR pattern could
    // close the literal and match every row, but bound it is looked for as written and finds none.
    const std::vector<Case> cases = {
        {"%春%", {"1"}},       {"%", {"1", "2", "3"}},
        {"%100\\%%", {}},    // no ESCAPE clause: the backslash is a plain character
        {"%00% a%", {"3"}},  // a typed "%" keeps its LIKE meaning
        {"%a_b%", {"3"}},      {"%a_c%", {}},
        {"%江_%", {"2"}},      {"%南_%", {}},  // "_" needs one more character
        {"%'s%", {"3"}},                       // a quote is plain text
        {"%' OR '1'='1%", {}}, {"%\"%", {}},
    };
    ResourcesDbSqliteManager db(dir_.path());
    ASSERT_TRUE(db.openSqliteDatebase("c.db"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        QueryResult rows =
            db.searchData("SELECT id FROM t_shici WHERE d_title LIKE ? ORDER BY id", {c.pattern});
        std::vector<std::string> ids;
        for (auto& row : rows) {
            ids.push_back(row["id"]);
        }
        EXPECT_EQ(ids, c.ids);
    }
    QueryResult byNumber = db.searchData("SELECT d_title FROM t_shici WHERE id = ? OR id = ?",
                                         {int64_t(2), int64_t(3)});
    ASSERT_EQ(byNumber.size(), 2u);
    EXPECT_EQ(byNumber[0]["d_title"], "江南");
}

TEST_F(DbAccessorTest, OpenWaitsForTheStartUpCopy) {
    stage::Platform platform(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                             stage::PlatformOptions{dir_.path(), dir_.path(), 1000});
    makeDatabase(dir_.file("staged.db"), kScript);
    std::promise<void> release;
    // A shared_future can be copied, so the job holds its own handle to the signal.
    std::shared_future<void> released = release.get_future().share();
    const std::string from = dir_.file("staged.db"), to = dir_.file("late.db");
    // late.db does not exist until this job renames the staged file, so an open that did not wait
    // for the job would fail. The job must not run inside start(), since the thread that releases
    // it is created afterwards.
    DatabaseCopy::start([released, from, to] {
        released.wait();
        fs::rename(from, to);
    });
    // The release comes from a second thread because the open below may block this one until the
    // job is done.
    std::thread releaser([&release] { release.set_value(); });
    ResourcesDbSqliteManager db(dir_.path());
    EXPECT_TRUE(db.openSqliteDatebase("late.db"));
    EXPECT_EQ(db.searchData("SELECT id FROM t_shici").size(), 3u);
    releaser.join();
    // The file is already in place, yet the copy does not count as finished until the main queue
    // has run, which this test does by hand.
    EXPECT_FALSE(DatabaseCopy::finished());
    platform.mainQueue().drain();
    EXPECT_TRUE(DatabaseCopy::finished());
}

}  // namespace
