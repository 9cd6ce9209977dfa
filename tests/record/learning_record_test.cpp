/*
 * Checks the learning record, an SQLite file, through its public calls and, where the file itself
 * matters, through a second connection. Events written with record() are kept as they came, while
 * the progress of a poem (flags, schedule, first day) follows from them. Several tests first make
 * or spoil a file with execOn(), then construct a LearningRecord on it to see whether it is
 * opened, migrated or set aside. A record is closed by leaving its scope before the file is
 * changed from outside.
 */
#include "record/learning_record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Stored under the key 'anthology:1', and kSpring under 'ancient:7', as the rows of the
// old-schedule test below spell them.
const PoemRef kQuiet{Collection::Anthology, 1};
const PoemRef kSpring{Collection::Ancient, 7};

// Reads the schema number over a connection of its own, past the class under test. It gives -1 if
// the file cannot be read as a database.
int userVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        v = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

// Opening creates the file if there is none, which is how tests make a database that
// LearningRecord did not start.
void execOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class LearningRecordTest : public ::testing::Test {
  protected:
    // The file lies in the test's own temporary directory and does not exist until a record or
    // execOn() makes it.
    std::string path() const { return dir_.file(LearningRecord::kFileName); }
    TempDir dir_;
};

TEST_F(LearningRecordTest, EventsFavouritesAndScheduleSurviveAReopen) {
    {
        // The inner scope closes this record, so what is read below has to come from the file.
        LearningRecord record(path());
        ASSERT_TRUE(record.isOpen());
        EXPECT_TRUE(record.record(kQuiet, Collection::Quiz, EventKind::Solved, 1, 100));
        EXPECT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 101));
        EXPECT_TRUE(record.record(PoemRef{Collection::Timed, 9}, Collection::Timed, EventKind::Won,
                                  9, 100));
        EXPECT_TRUE(record.setFavourite(kSpring, true));
    }
    LearningRecord record(path());
    EXPECT_EQ(userVersion(path()), LearningRecord::kSchemaVersion);
    // Setting a favourite is not an event, so three are counted and not four.
    EXPECT_EQ(record.eventCount(), 3);

    auto quiet = record.progress(kQuiet);
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(quiet->solved && quiet->heard);
    EXPECT_FALSE(quiet->recited || quiet->won || quiet->favourite);
    // Solved in the quiz on 100, heard in the anthology on 101: the later event does not replace
    // the place.
    EXPECT_EQ(quiet->learnedIn, Collection::Quiz) << "where it was first learned";
    EXPECT_EQ(quiet->schedule.dueDay(), 102)
        << "solved with one wrong drop on 100 (Hard: 2 days); hearing it on 101 is no review";

    auto spring = record.progress(kSpring);
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->favourite);
    EXPECT_FALSE(spring->schedule.learned) << "a favourite is not learned by being one";
    // For a win the detail is the level, here 9.
    EXPECT_EQ(record.wonLevels(), std::set<int>{9});

    EXPECT_TRUE(record.setFavourite(kSpring, false));
    EXPECT_FALSE(record.isFavourite(kSpring));
    // Quiet, the timed poem and spring. Taking the favourite back clears the mark but keeps
    // spring's row.
    EXPECT_EQ(record.allProgress().size(), 3u);
}

TEST_F(LearningRecordTest, TheDailyPoemIsChosenOncePerDay) {
    LearningRecord record(path());
    // Asking for a day without a poem gives nothing and does not choose one.
    EXPECT_FALSE(record.storedDailyPoem(50));
    EXPECT_EQ(record.dailyPoem(50, kQuiet), kQuiet);
    // The second argument is a proposal, used if the day has no poem yet. Day 50 already has one,
    // so kSpring is passed over.
    EXPECT_EQ(record.dailyPoem(50, kSpring), kQuiet) << "the same poem all day";
    EXPECT_EQ(record.dailyPoem(51, kSpring), kSpring);
}

TEST_F(LearningRecordTest, AKeyThisVersionCannotReadIsKeptButNotListed) {
    {
        LearningRecord record(path());
        record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 100);
    }
    // A collection name that does not parse into a PoemRef, written behind the class's back.
    execOn(path(), "INSERT INTO poems(key, favourite) VALUES('songci:5', 1)");
    LearningRecord record(path());
    EXPECT_EQ(record.allProgress().size(), 1u);
    // Writes once more after the unknown row was met, to show that saving another poem does not
    // sweep it away.
    record.record(kSpring, Collection::Ancient, EventKind::Heard, 0, 100);
    sqlite3* db = nullptr;
    sqlite3_open(path().c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM poems WHERE key = 'songci:5'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A record that cannot be used is set aside with one line on stderr, and a
// new one works at once.
TEST_F(LearningRecordTest, ADamagedOrNewerRecordIsSetAsideAndStartedAnew) {
    // spoil() prepares the file before a record opens it; says is a piece of the message expected
    // for that kind of damage.
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
        const char* says;
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { std::ofstream(p) << std::string(4096, 'x'); },
         "damaged"},
        {"a newer schema version",
         [](const std::string& p) {
             // The temporary record closes at the end of this statement, before execOn() raises
             // the version.
             LearningRecord{p}.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 1);
             execOn(p, "PRAGMA user_version = 99");
         },
         "newer"},
        {"its tables dropped",
         [](const std::string& p) {
             // Made and closed at once, just to create the tables. The version stays right, so the
             // missing table is the fault to be found.
             LearningRecord{p};
             execOn(p, "DROP TABLE events");
         },
         "damaged"},
        {"a directory in its place", [](const std::string& p) { fs::create_directory(p); },
         "damaged"},
        {"another program's database",
         [](const std::string& p) { execOn(p, "CREATE TABLE unrelated(x)"); },
         "another program's database"},
        {"cut short",
         [](const std::string& p) {
             {
                 LearningRecord record{p};
                 // Enough events to spread the file over many pages, so that cutting it in half
                 // loses real content.
                 for (int n = 1; n <= 400; ++n) {
                     record.record(PoemRef{Collection::Anthology, n}, Collection::Anthology,
                                   EventKind::Heard, 0, 1);
                 }
             }
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string p = dir.file(LearningRecord::kFileName);
        // Runs before stderr is captured, so nothing printed while preparing the file counts as
        // the message.
        c.spoil(p);
        ::testing::internal::CaptureStderr();
        LearningRecord record(p);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // One line break means one message, even when opening fails in more than one step.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(fs::exists(p + ".corrupt")) << "the old record is kept aside";
        ASSERT_TRUE(record.isOpen());
        // Nothing is carried over from the file set aside; the new record starts empty.
        EXPECT_EQ(record.eventCount(), 0);
        EXPECT_TRUE(record.record(kSpring, Collection::Ancient, EventKind::Heard, 0, 3));
        EXPECT_EQ(userVersion(p), LearningRecord::kSchemaVersion);
    }
}

TEST_F(LearningRecordTest, AnOlderRecordIsMigratedNotSetAside) {
    // A version-0 file: a database made but never given tables.
    execOn(path(), "CREATE TABLE scratch(x); DROP TABLE scratch");
    // Dropping the table leaves a real database file with no tables and version 0. An empty file
    // would test a different case.
    ASSERT_GT(fs::file_size(path()), 0u);
    ::testing::internal::CaptureStderr();
    LearningRecord record(path());
    // Moving up from an old version is normal and prints nothing, unlike setting a file aside.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 1));
    EXPECT_EQ(userVersion(path()), LearningRecord::kSchemaVersion);
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));
}

// Another program's database is kept whole, aside, not given our tables.
TEST_F(LearningRecordTest, AForeignDatabaseIsNotWrittenInto) {
    execOn(path(), "CREATE TABLE unrelated(x); INSERT INTO unrelated VALUES(42)");
    testing::internal::CaptureStderr();
    // Opening is what moves the foreign file away; the path then holds a new record.
    LearningRecord record(path());
    testing::internal::GetCapturedStderr();
    sqlite3* db = nullptr;
    // If the file were not there, this would open an empty database. group_concat would then give
    // NULL and the comparison below would fail.
    ASSERT_EQ(sqlite3_open((path() + ".corrupt").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Joins the names of the tables, so one added by the record would show up beside "unrelated".
    sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master WHERE type='table'", -1,
                       &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "unrelated");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A record the SM-2 schedule wrote (version 1) opens with FSRS dates computed
// from its events, every event and favourite kept.
TEST_F(LearningRecordTest, ARecordOfTheOldScheduleOpensWithDatesReplayedFromItsEvents) {
    // Builds the old file by hand with its own table layout. The schedule columns of poems hold
    // the old dates, which the events contradict: due 107 and last day 101, where the events lie
    // on 100 and 103.
    execOn(path(), R"(
CREATE TABLE poems(key TEXT PRIMARY KEY, favourite INTEGER NOT NULL DEFAULT 0,
  heard INTEGER NOT NULL DEFAULT 0, solved INTEGER NOT NULL DEFAULT 0,
  recited INTEGER NOT NULL DEFAULT 0, won INTEGER NOT NULL DEFAULT 0,
  learned INTEGER NOT NULL DEFAULT 0, learned_in TEXT NOT NULL DEFAULT '',
  repetitions INTEGER NOT NULL DEFAULT 0, ease REAL NOT NULL DEFAULT 2.5,
  interval INTEGER NOT NULL DEFAULT 0, due_day INTEGER NOT NULL DEFAULT 0,
  last_day INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
CREATE TABLE events(id INTEGER PRIMARY KEY, poem TEXT NOT NULL, place TEXT NOT NULL,
  kind INTEGER NOT NULL, detail INTEGER NOT NULL, day INTEGER NOT NULL);
CREATE INDEX events_by_kind ON events(kind, detail);
CREATE TABLE daily(day INTEGER PRIMARY KEY, poem TEXT NOT NULL);
-- SM-2 had it due on 107: learned on 100, reviewed on 101.
INSERT INTO poems VALUES('anthology:1', 1, 0, 1, 0, 0, 1, 'quiz', 2, 2.6, 6, 107, 101);
INSERT INTO poems VALUES('ancient:7', 1, 0, 0, 0, 0, 0, '', 0, 2.5, 0, 0, 0);
-- Stored out of order and once twice.
INSERT INTO events(poem, place, kind, detail, day) VALUES('anthology:1', 'quiz', 2, 0, 103);
INSERT INTO events(poem, place, kind, detail, day) VALUES('anthology:1', 'quiz', 2, 0, 100);
INSERT INTO events(poem, place, kind, detail, day) VALUES('anthology:1', 'quiz', 2, 0, 103);
PRAGMA user_version = 1;
)");
    LearningRecord record(path());
    EXPECT_EQ(userVersion(path()), LearningRecord::kSchemaVersion);
    // The repeated row for day 103 stays stored, although the replay counts it once.
    EXPECT_EQ(record.eventCount(), 3);
    auto quiet = record.progress(kQuiet);
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(quiet->favourite && quiet->solved);
    EXPECT_EQ(quiet->learnedIn, Collection::Quiz);
    // The reference table's "Good on every due day": 2.3065, then 13.8269 days, due on 117.
    EXPECT_EQ(quiet->schedule.card.reps, 2);
    // Two reviews, on 100 and 103, in order of day and not of id. The memory then lasts about
    // 13.83 days, and 14 days after 103 is the due day 117.
    EXPECT_NEAR(quiet->schedule.card.stability, 13.82690327, 1e-6);
    EXPECT_EQ(quiet->schedule.dueDay(), 117);
    // Taken from the latest event, not from the 101 in the old column.
    EXPECT_EQ(quiet->schedule.lastDay(), 103);
    // The earliest day wins, even though its event was stored second.
    EXPECT_EQ(quiet->learnedOn, 100);
    EXPECT_EQ(record.learningDays(), (std::vector<int>{100, 103}));
    auto spring = record.progress(kSpring);
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->favourite);
    // This poem has a row but no events, so the replay leaves it unlearned with its favourite
    // intact.
    EXPECT_FALSE(spring->schedule.learned);
    // Recorded later, the next review goes on from the replayed memory.
    EXPECT_TRUE(record.record(kQuiet, Collection::Quiz, EventKind::Solved, 0, 117));
    EXPECT_EQ(record.progress(kQuiet)->schedule.card.reps, 3);
}

TEST_F(LearningRecordTest, TheSameEventTwiceOnADayCountsOnceAndIsStillKept) {
    LearningRecord record(path());
    record.record(kQuiet, Collection::Quiz, EventKind::Solved, 0, 100);
    record.record(kQuiet, Collection::Quiz, EventKind::Solved, 0, 103);
    // Copied before the repeat, so it can be compared with the state afterwards.
    const ReviewState once = record.progress(kQuiet)->schedule;
    record.record(kQuiet, Collection::Quiz, EventKind::Solved, 0, 103);
    // The repeat is written to the events though it leaves the schedule as it was.
    EXPECT_EQ(record.eventCount(), 3);
    EXPECT_EQ(record.progress(kQuiet)->schedule.card.reps, once.card.reps);
    EXPECT_EQ(record.progress(kQuiet)->schedule.dueDay(), once.dueDay());
    // Differs in the detail alone, 1 instead of 0, which is enough to make it a review of its own.
    record.record(kQuiet, Collection::Quiz, EventKind::Solved, 1, 103);
    EXPECT_EQ(record.progress(kQuiet)->schedule.card.reps, once.card.reps + 1)
        << "another result the same day counts";
}

TEST_F(LearningRecordTest, LearningDaysAreDaysAPoemWasLearnedOrReviewed) {
    LearningRecord record(path());
    record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 100);  // first meeting
    record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 101);  // heard again only
    record.record(kQuiet, Collection::Quiz, EventKind::Solved, 4, 102);      // a review
    record.record(kSpring, Collection::Ancient, EventKind::Heard, 0, 104);   // first meeting
    // The detail marks this hearing as part of a round, and so it counts as a review. The plain
    // hearing on 101, with detail 0, does not, and that day is missing from the list below.
    record.record(kSpring, Collection::Ancient, EventKind::Heard, schedule::kHeardInRound, 105);
    EXPECT_EQ(record.learningDays(), (std::vector<int>{100, 102, 104, 105}));
    auto first = record.firstLearnedDays();
    // Sorted here because the test does not rely on the order in which the poems come back.
    std::sort(first.begin(), first.end());
    // One day for each of the two poems; the later reviews on 102 and 105 add none.
    EXPECT_EQ(first, (std::vector<int>{100, 104}));
}

}  // namespace
