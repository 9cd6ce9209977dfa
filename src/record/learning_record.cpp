/*
 * Keeps each poem's progress, its schedule and the history of events in one SQLite database, and
 * goes on answering reads where that database cannot be written. The constructor opens, checks and
 * migrates the file: a damaged one is set aside and replaced, an unwritable one is opened
 * read-only. A change first passes readyToWrite(), which reopens the file if need be, then writes,
 * and hands its result to wrote(), which does the counting and the log messages. The connection
 * and its cached statements live and end together, in close().
 */
#include "record/learning_record.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/base/log.h"
#include "platform/system/file_utils.h"
#include "record/record_sqlite.h"
#include "record/schedule_replay.h"

namespace {

// Version 1: the poems with their schedule, every event, the daily poems.
const char* const kSchemaV1 = R"(
CREATE TABLE IF NOT EXISTS poems(
  key TEXT PRIMARY KEY,
  favourite INTEGER NOT NULL DEFAULT 0,
  heard INTEGER NOT NULL DEFAULT 0,
  solved INTEGER NOT NULL DEFAULT 0,
  recited INTEGER NOT NULL DEFAULT 0,
  won INTEGER NOT NULL DEFAULT 0,
  learned INTEGER NOT NULL DEFAULT 0,
  learned_in TEXT NOT NULL DEFAULT '',
  repetitions INTEGER NOT NULL DEFAULT 0,
  ease REAL NOT NULL DEFAULT 2.5,
  interval INTEGER NOT NULL DEFAULT 0,
  due_day INTEGER NOT NULL DEFAULT 0,
  last_day INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY,
  poem TEXT NOT NULL,
  place TEXT NOT NULL,
  kind INTEGER NOT NULL,
  detail INTEGER NOT NULL,
  day INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS events_by_kind ON events(kind, detail);
CREATE TABLE IF NOT EXISTS daily(day INTEGER PRIMARY KEY, poem TEXT NOT NULL);
)";

// Version 2: FSRS's memory of each poem, the day it was first learned, and
// the days on which a poem was learned or reviewed (the days in a row). They
// are computed anew from the events (see replaySchedules), so a record of the
// old schedule opens with FSRS dates. The old "ease" column stays, unused.
const char* const kSchemaV2 = R"(
ALTER TABLE poems ADD COLUMN stability REAL NOT NULL DEFAULT 0;
ALTER TABLE poems ADD COLUMN difficulty REAL NOT NULL DEFAULT 0;
ALTER TABLE poems ADD COLUMN learned_on INTEGER NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS events_by_poem ON events(poem, day);
CREATE TABLE IF NOT EXISTS learning_days(day INTEGER PRIMARY KEY);
)";

// Migrations[v] brings a record of version v to v + 1.
const char* const kMigrations[LearningRecord::kSchemaVersion] = {kSchemaV1, kSchemaV2};
// The step that reaches this version also replays the events, since the columns it adds start at 0
// for poems already in the record.
constexpr int kFsrsVersion = 2;

// The order is binding: progressFrom reads these columns by position from 0 and writeProgress
// binds them from 1. A column added here needs a change in both and one more placeholder in
// prepareStatements().
const char* const kPoemColumns =
    "key, favourite, heard, solved, recited, won, learned, learned_in, repetitions, stability, "
    "difficulty, interval, due_day, last_day, learned_on";

int intColumn(sqlite3_stmt* s, int i) {
    return sqlite3_column_int(s, i);
}

std::string textColumn(sqlite3_stmt* s, int i) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy at once, so a temporary such as poem.key() may
// be passed.
void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Columns in the order of kPoemColumns.
PoemProgress progressFrom(sqlite3_stmt* s, const PoemRef& poem) {
    PoemProgress p;
    p.poem = poem;
    p.favourite = intColumn(s, 1) != 0;
    p.heard = intColumn(s, 2) != 0;
    p.solved = intColumn(s, 3) != 0;
    p.recited = intColumn(s, 4) != 0;
    p.won = intColumn(s, 5) != 0;
    p.schedule.learned = intColumn(s, 6) != 0;
    // A name that collectionNamed() does not know falls back to the collection of the poem itself.
    p.learnedIn = collectionNamed(textColumn(s, 7)).value_or(poem.collection);
    fsrs::Card& card = p.schedule.card;
    card.reps = intColumn(s, 8);
    card.stability = sqlite3_column_double(s, 9);
    card.difficulty = sqlite3_column_double(s, 10);
    // Not stored but derived. The stability must be above 0 because the forgetting curve divides
    // by it.
    card.started = card.reps > 0 && card.stability > 0;
    card.scheduledDays = intColumn(s, 11);
    card.dueDay = intColumn(s, 12);
    card.lastDay = intColumn(s, 13);
    p.learnedOn = intColumn(s, 14);
    return p;
}

// The integer a one-value statement gives ("PRAGMA user_version"); `fallback`
// when it gives none.
int singleInt(sqlite3* db, const char* sql, int fallback) {
    sqlite3_stmt* s = nullptr;
    int value = fallback;
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        value = sqlite3_column_int(s, 0);
    }
    // Finalizing a null statement does nothing, so this also serves the case where preparing
    // failed.
    sqlite3_finalize(s);
    return value;
}

// Resets a cached statement when it goes out of scope.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        // A SELECT stopped at its first row stays active, and holds its read transaction, until it
        // is reset. SQLite also refuses to bind new values to a statement that is still running.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

LearningRecord::~LearningRecord() {
    close();
}

void LearningRecord::close() {
    // Statements go before the connection, because sqlite3_close refuses to close one that still
    // has any. Calling close() with nothing open is fine.
    for (sqlite3_stmt* s : statements_) {
        sqlite3_finalize(s);
    }
    statements_.clear();
    readPoem_ = writePoem_ = addEvent_ = findEvent_ = addLearningDay_ = nullptr;
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool LearningRecord::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A statement made here belongs to statements_ and lives until close(), so callers must not
// finalize it. On failure the result is null and nothing is stored.
sqlite3_stmt* LearningRecord::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (!db_ ||
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.push_back(s);
    return s;
}

bool LearningRecord::prepareStatements() {
    readPoem_ =
        prepare((std::string("SELECT ") + kPoemColumns + " FROM poems WHERE key = ?").c_str());
    // OR REPLACE puts a whole new row in place of the old one, so the progress written must be
    // complete: a column not named here, such as ease, falls back to its default.
    writePoem_ = prepare((std::string("INSERT OR REPLACE INTO poems(") + kPoemColumns +
                          ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .c_str());
    addEvent_ = prepare("INSERT INTO events(poem, place, kind, detail, day) VALUES(?, ?, ?, ?, ?)");
    findEvent_ = prepare(
        "SELECT 1 FROM events WHERE poem = ? AND day = ? AND place = ? AND kind = ? AND "
        "detail = ? LIMIT 1");
    addLearningDay_ = prepare("INSERT OR IGNORE INTO learning_days(day) VALUES(?)");
    return readPoem_ && writePoem_ && addEvent_ && findEvent_ && addLearningDay_;
}

// IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows here and not after
// progress has been read and a new state worked out from it.
bool LearningRecord::begin() {
    if (exec("BEGIN IMMEDIATE")) {
        return true;
    }
    lastWhy_ = whyLastFailed();
    return false;
}

// `ok` tells whether the steps inside the transaction succeeded; if not, no commit is tried. The
// reason is fetched before ROLLBACK, which would replace the connection's last error.
bool LearningRecord::commitOrRollBack(bool ok) {
    if (ok && exec("COMMIT")) {
        return true;
    }
    lastWhy_ = whyLastFailed();
    exec("ROLLBACK");
    return false;
}

bool LearningRecord::migrate() {
    // The stored version counts the steps done: a new file reports 0 and runs every step, a record
    // at 1 starts with kMigrations[1]. The number is set inside the step's transaction and is
    // rolled back with it, so a step that failed is run again from its beginning at the next
    // opening.
    for (int version = singleInt(db_, "PRAGMA user_version", 0); version < kSchemaVersion;
         ++version) {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(version + 1);
        // The new schedule is computed in the step's own transaction: a kill
        // before its commit leaves the record as it was.
        if (!exec("BEGIN IMMEDIATE") || !exec(kMigrations[version]) ||
            (version + 1 == kFsrsVersion && !replaySchedules()) || !exec(setVersion.c_str()) ||
            !exec("COMMIT")) {
            lastWhy_ = whyLastFailed();
            exec("ROLLBACK");
            return false;
        }
    }
    return true;
}

bool LearningRecord::writeProgress(const PoemProgress& p) {
    Reset r{writePoem_};
    bindText(writePoem_, 1, p.poem.key());
    sqlite3_bind_int(writePoem_, 2, p.favourite);
    sqlite3_bind_int(writePoem_, 3, p.heard);
    sqlite3_bind_int(writePoem_, 4, p.solved);
    sqlite3_bind_int(writePoem_, 5, p.recited);
    sqlite3_bind_int(writePoem_, 6, p.won);
    sqlite3_bind_int(writePoem_, 7, p.schedule.learned);
    // The place, and below it the first day, are stored only for a learned poem, whatever p holds
    // otherwise.
    bindText(writePoem_, 8, p.schedule.learned ? collectionName(p.learnedIn) : "");
    const fsrs::Card& card = p.schedule.card;
    sqlite3_bind_int(writePoem_, 9, card.reps);
    sqlite3_bind_double(writePoem_, 10, card.stability);
    sqlite3_bind_double(writePoem_, 11, card.difficulty);
    sqlite3_bind_int(writePoem_, 12, card.scheduledDays);
    sqlite3_bind_int(writePoem_, 13, card.dueDay);
    sqlite3_bind_int(writePoem_, 14, card.lastDay);
    sqlite3_bind_int(writePoem_, 15, p.schedule.learned ? p.learnedOn : 0);
    return sqlite3_step(writePoem_) == SQLITE_DONE;
}

// A poem without a row starts from default progress. The row itself comes into being only when a
// change writes it.
PoemProgress LearningRecord::progressOrNew(const PoemRef& poem) {
    if (auto p = progress(poem)) {
        return *p;
    }
    PoemProgress fresh;
    fresh.poem = poem;
    return fresh;
}

std::optional<PoemProgress> LearningRecord::progress(const PoemRef& poem) {
    if (!readPoem_) {
        return std::nullopt;
    }
    Reset r{readPoem_};
    bindText(readPoem_, 1, poem.key());
    if (sqlite3_step(readPoem_) != SQLITE_ROW) {
        return std::nullopt;
    }
    // The result is built before r resets the statement, so the columns are still valid while they
    // are read.
    return progressFrom(readPoem_, poem);
}

// Progress, learning day and event are written in one transaction, so the schedule and the history
// it comes from cannot part ways after a failure. A repeated event still gets its own row in the
// history but leaves the schedule alone.
bool LearningRecord::record(const PoemRef& poem, Collection place, EventKind kind, int detail,
                            int day) {
    if (!readyToWrite() || !begin()) {
        return wrote(false);
    }
    PoemProgress p = progressOrNew(poem);
    // Must come before the schedule changes: the event that makes the poem learned still sets its
    // place, and those after it no longer do while it stays learned.
    if (!p.schedule.learned) {
        p.learnedIn = place;
    }
    p.heard |= kind == EventKind::Heard;
    p.solved |= kind == EventKind::Solved;
    p.recited |= kind == EventKind::Recited;
    p.won |= kind == EventKind::Won;
    // The same event twice on one day (a repeated write) counts once.
    const int reviewsBefore = p.schedule.card.reps;
    // Asked before the event is inserted below; afterwards it would find itself, and the schedule
    // would never move.
    if (!hasEvent(poem, place, kind, detail, day)) {
        p.schedule = schedule::afterEvent(p.schedule, kind, detail, day, scheduler_);
    }
    // The review count decides, not the kind of event: where the schedule did not count a review,
    // the day is not a learning day. If the count was 0 before, this is also the day the poem was
    // first learned.
    const bool learning = p.schedule.card.reps != reviewsBefore;
    if (learning && reviewsBefore == 0) {
        p.learnedOn = day;
    }
    bool ok = writeProgress(p) && (!learning || addLearningDay(day));
    if (ok) {
        Reset r{addEvent_};
        bindText(addEvent_, 1, poem.key());
        bindText(addEvent_, 2, collectionName(place));
        sqlite3_bind_int(addEvent_, 3, int(kind));
        sqlite3_bind_int(addEvent_, 4, detail);
        sqlite3_bind_int(addEvent_, 5, day);
        ok = sqlite3_step(addEvent_) == SQLITE_DONE;
    }
    return wrote(commitOrRollBack(ok));
}

// All five fields must agree, so the same poem on the same day in another place, or with another
// detail, is a new event.
bool LearningRecord::hasEvent(const PoemRef& poem, Collection place, EventKind kind, int detail,
                              int day) {
    Reset r{findEvent_};
    bindText(findEvent_, 1, poem.key());
    sqlite3_bind_int(findEvent_, 2, day);
    bindText(findEvent_, 3, collectionName(place));
    sqlite3_bind_int(findEvent_, 4, int(kind));
    sqlite3_bind_int(findEvent_, 5, detail);
    return sqlite3_step(findEvent_) == SQLITE_ROW;
}

// Several poems reviewed on one day leave a single row: OR IGNORE passes over a day already there
// and still ends in SQLITE_DONE.
bool LearningRecord::addLearningDay(int day) {
    Reset r{addLearningDay_};
    sqlite3_bind_int(addLearningDay_, 1, day);
    return sqlite3_step(addLearningDay_) == SQLITE_DONE;
}

// The whole row is rewritten, so the old progress is read first in the same transaction. No event
// is added, and the schedule stays as it was.
bool LearningRecord::setFavourite(const PoemRef& poem, bool on) {
    if (!readyToWrite() || !begin()) {
        return wrote(false);
    }
    PoemProgress p = progressOrNew(poem);
    p.favourite = on;
    return wrote(commitOrRollBack(writeProgress(p)));
}

// A poem without a row, or a record that cannot be opened at all, gives false.
bool LearningRecord::isFavourite(const PoemRef& poem) {
    auto p = progress(poem);
    return p && p->favourite;
}

std::vector<PoemProgress> LearningRecord::allProgress() {
    std::vector<PoemProgress> out;
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT ") + kPoemColumns + " FROM poems ORDER BY key";
    if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        // A key this version cannot read is kept in the record, not shown.
        if (auto poem = PoemRef::fromKey(textColumn(s, 0))) {
            out.push_back(progressFrom(s, *poem));
        }
    }
    sqlite3_finalize(s);
    return out;
}

// The levels are drawn from the detail of the Won events, so they need no table of their own.
// DISTINCT leaves one row for a level won many times.
std::set<int> LearningRecord::wonLevels() {
    std::set<int> levels;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT DISTINCT detail FROM events WHERE kind = ?", -1, &s,
                                  nullptr) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, int(EventKind::Won));
        while (sqlite3_step(s) == SQLITE_ROW) {
            levels.insert(sqlite3_column_int(s, 0));
        }
    }
    sqlite3_finalize(s);
    return levels;
}

// Gives nothing both when the day has no row and when its key cannot be read.
std::optional<PoemRef> LearningRecord::storedDailyPoem(int day) {
    std::optional<PoemRef> poem;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT poem FROM daily WHERE day = ?", -1, &s, nullptr) ==
                   SQLITE_OK) {
        sqlite3_bind_int(s, 1, day);
        if (sqlite3_step(s) == SQLITE_ROW) {
            poem = PoemRef::fromKey(textColumn(s, 0));
        }
    }
    sqlite3_finalize(s);
    return poem;
}

// The poem first stored for a day stays that day's poem; `poem` is only a proposal for a day
// without one. It is returned even if it cannot be stored, so the caller has a poem to show in any
// case.
PoemRef LearningRecord::dailyPoem(int day, const PoemRef& poem) {
    if (auto stored = storedDailyPoem(day)) {
        return *stored;
    }
    if (!readyToWrite()) {
        wrote(false);
        return poem;
    }
    sqlite3_stmt* s = nullptr;
    // A day whose stored key cannot be read comes here too. OR IGNORE then keeps the old row, and
    // the proposal is returned without being stored.
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO daily(day, poem) VALUES(?, ?)", -1, &s,
                                 nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int(s, 1, day);
        bindText(s, 2, poem.key());
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) {
        lastWhy_ = whyLastFailed();
    }
    // Must come before wrote(), which after a failure may close the connection, and that cannot
    // succeed while this statement exists. The reason was fetched above for the same cause: it is
    // lost with the connection.
    sqlite3_finalize(s);
    wrote(ok);
    return poem;
}

int LearningRecord::eventCount() {
    return singleInt(db_, "SELECT count(*) FROM events", 0);
}

// Rebuilds the schedule columns and the learning days from the events alone; the favourite and the
// other marks are not touched. It runs inside the transaction of migrate(), which rolls back on
// false. The statements are its own because the cached ones are prepared only after the migration.
bool LearningRecord::replaySchedules() {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(db_,
                                 "SELECT poem, id, place, kind, detail, day FROM events "
                                 "ORDER BY poem, day, id",
                                 -1, &read, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 "UPDATE poems SET learned = ?, repetitions = ?, stability = ?, "
                                 "difficulty = ?, interval = ?, due_day = ?, last_day = ?, "
                                 "learned_on = ? WHERE key = ?",
                                 -1, &write, nullptr) == SQLITE_OK;
    sqlite3_stmt* day = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO learning_days(day) VALUES(?)", -1,
                                  &day, nullptr) == SQLITE_OK;
    std::string poem;
    std::vector<RecordedEvent> events;
    // Writes the poem whose events have been gathered. At the first key nothing has been gathered
    // yet, hence the early true.
    auto flush = [&] {
        if (events.empty()) {
            return true;
        }
        std::vector<int> learningDays;
        const ReviewState state = schedule::replay(std::move(events), scheduler_, &learningDays);
        // A moved-from vector may hold anything, so it is emptied before the next poem's events go
        // in.
        events.clear();
        for (int d : learningDays) {
            Reset r{day};
            sqlite3_bind_int(day, 1, d);
            if (sqlite3_step(day) != SQLITE_DONE) {
                return false;
            }
        }
        Reset r{write};
        sqlite3_bind_int(write, 1, state.learned);
        sqlite3_bind_int(write, 2, state.card.reps);
        sqlite3_bind_double(write, 3, state.card.stability);
        sqlite3_bind_double(write, 4, state.card.difficulty);
        sqlite3_bind_int(write, 5, state.card.scheduledDays);
        sqlite3_bind_int(write, 6, state.card.dueDay);
        sqlite3_bind_int(write, 7, state.card.lastDay);
        // The first day that replay() lists becomes learned_on; front() may not be asked of an
        // empty list, and 0 stands for none.
        sqlite3_bind_int(write, 8, learningDays.empty() ? 0 : learningDays.front());
        bindText(write, 9, poem);
        return sqlite3_step(write) == SQLITE_DONE;
    };
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(read)) == SQLITE_ROW) {
        std::string key = textColumn(read, 0);
        // Rows come sorted by poem, so a new key means the one before is complete. The flush must
        // run before `poem` takes the new key, as it writes under that name. For the keys A, A, B,
        // the third row writes A, and the flush after the loop writes B.
        if (key != poem) {
            ok = flush();
            poem = std::move(key);
        }
        RecordedEvent e;
        e.id = sqlite3_column_int64(read, 1);
        e.place = int(collectionNamed(textColumn(read, 2)).value_or(Collection::Anthology));
        e.kind = EventKind(intColumn(read, 3));
        e.detail = intColumn(read, 4);
        e.day = intColumn(read, 5);
        events.push_back(e);
    }
    // The last poem has no later key to set off its flush. Only SQLITE_DONE means that all events
    // were read; after an error the last poem would get a schedule built from part of its history.
    ok = ok && step == SQLITE_DONE && flush();
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_finalize(day);
    return ok;
}

// The statement must take no parameters and give the day as its first column. Without an open
// record the list is empty.
std::vector<int> LearningRecord::daysOf(const char* sql) {
    std::vector<int> days;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            days.push_back(sqlite3_column_int(s, 0));
        }
    }
    sqlite3_finalize(s);
    return days;
}

std::vector<int> LearningRecord::learningDays() {
    return daysOf("SELECT day FROM learning_days ORDER BY day");
}

// One entry for each learned poem, in no set order, so a day on which three poems were first
// learned appears three times. learningDays() in contrast gives each day once, ascending.
std::vector<int> LearningRecord::firstLearnedDays() {
    return daysOf("SELECT learned_on FROM poems WHERE learned");
}

// For an empty table max(id) is one row holding NULL, which SQLite reads as 0. That serves as a
// mark before every event, since the ids it hands out begin at 1.
long long LearningRecord::lastEventId() {
    sqlite3_stmt* s = nullptr;
    long long id = 0;
    if (db_ &&
        sqlite3_prepare_v2(db_, "SELECT max(id) FROM events", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        id = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    return id;
}

// afterId itself is left out: if lastEventId() gave 7, this returns the poem's events from 8 on,
// in the order they were written.
std::vector<EventKind> LearningRecord::eventsSince(const PoemRef& poem, long long afterId) {
    std::vector<EventKind> kinds;
    sqlite3_stmt* s = nullptr;
    if (db_ &&
        sqlite3_prepare_v2(db_, "SELECT kind FROM events WHERE poem = ? AND id > ? ORDER BY id", -1,
                           &s, nullptr) == SQLITE_OK) {
        bindText(s, 1, poem.key());
        sqlite3_bind_int64(s, 2, afterId);
        while (sqlite3_step(s) == SQLITE_ROW) {
            kinds.push_back(EventKind(sqlite3_column_int(s, 0)));
        }
    }
    sqlite3_finalize(s);
    return kinds;
}

// Opening the record: telling a damaged record (set aside) from one that only
// cannot be written now (shown read-only, retried at each change).
namespace {

namespace fs = std::filesystem;
using record_sqlite::damageOf;
using record_sqlite::firstRow;
using record_sqlite::FirstRow;
using record_sqlite::isDamage;
using record_sqlite::reasonOf;
using record_sqlite::uriPath;

// Every table a record of ours has, and those every version has.
const std::set<std::string> kOurTables = {"poems", "events", "daily", "learning_days"};
// learning_days came with version 2, so a version 1 record may lack it and must still be let
// through to its migration.
const std::set<std::string> kFirstTables = {"poems", "events", "daily"};

}  // namespace

LearningRecord::LearningRecord(std::string path, double retention)
    : LearningRecord(std::move(path), [retention] {
          Options options;
          options.retention = retention;
          return options;
      }()) {}

// scheduler_ reads the retention from the member, as the parameter has been moved from by then.
// This needs options_ to be declared before scheduler_ in the class.
LearningRecord::LearningRecord(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)), scheduler_(options_.retention) {
    openAtStart();
}

// Tests the file in turn for its type, its opening, its contents and a real write. The connection
// is kept only if all of them pass. Setting writable_ is left to the callers, which also decide
// what a failure leads to.
LearningRecord::Attempt LearningRecord::openForWriting(int lockWaitMs) {
    close();
    writable_ = false;
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        return {Outcome::Damaged, "damaged: not a file"};
    }
    // Looked at before SQLite opens the file, since the migration soon fills it. To SQLite a file
    // of 0 bytes is a valid new database, so only its size tells that a record has lost its
    // contents.
    const bool empty = existed && fs::file_size(path_, ec) == 0 && !ec;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    Attempt attempt{Outcome::Writable, {}};
    // SQLite mostly hands back a connection even when opening fails. The reason is read from it
    // here, and close() below still has to release it.
    if (rc != SQLITE_OK) {
        attempt = {Outcome::Unwritable, reasonOf(db_, rc)};
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, lockWaitMs);
        attempt = checkContents();
        // Asked for separately because SQLite falls back to read-only access, and reports success,
        // where the file does not permit writing.
        if (attempt.outcome == Outcome::Writable && sqlite3_db_readonly(db_, "main") == 1) {
            attempt = {Outcome::Unwritable, "the file is read-only"};
        }
        if (attempt.outcome == Outcome::Writable) {
            attempt = probeWrite();
        }
    }
    if (attempt.outcome != Outcome::Writable) {
        close();
        // Only the empty file this attempt made: nothing of the learner's is in it.
        if (!existed && fs::file_size(path_, ec) == 0 && !ec) {
            fs::remove(path_, ec);
        }
    } else if (empty && options_.storedBefore) {
        lostEmpty_ = true;
    }
    return attempt;
}

// Only reads, so openReadOnly() can use it as well. An error that isDamage() recognises gives
// Damaged and any other gives Unwritable. The difference matters: the first gets the file moved
// away and replaced, the second leaves it where it is.
LearningRecord::Attempt LearningRecord::checkContents() {
    const FirstRow version = firstRow(db_, "PRAGMA user_version");
    if (version.rc != SQLITE_ROW) {
        return isDamage(version.rc) ? Attempt{Outcome::Damaged, damageOf(version.rc)}
                                    : Attempt{Outcome::Unwritable, reasonOf(db_, version.rc)};
    }
    // The migrations only lead upwards, so a newer record is set aside whole and not written to.
    if (version.value > kSchemaVersion) {
        return {Outcome::Damaged, "of a newer version"};
    }
    if (version.value < 0) {
        return {Outcome::Damaged,
                "damaged: its schema version is " + std::to_string(version.value)};
    }
    const FirstRow check = firstRow(db_, "PRAGMA quick_check");
    if (check.rc != SQLITE_ROW) {
        return isDamage(check.rc) ? Attempt{Outcome::Damaged, damageOf(check.rc)}
                                  : Attempt{Outcome::Unwritable, reasonOf(db_, check.rc)};
    }
    if (check.text != "ok") {
        return {Outcome::Damaged, "damaged: its integrity check failed"};
    }
    // A set keeps the names sorted, which std::includes below requires of both its ranges.
    std::set<std::string> tables;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
        &s, nullptr);
    // Each row puts rc back to SQLITE_OK so that the loop goes on. Afterwards SQLITE_DONE means
    // the list is complete, and anything else is an error, from preparing or from stepping.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db_);
        return isDamage(rc) ? Attempt{Outcome::Damaged, damageOf(rc)}
                            : Attempt{Outcome::Unwritable, reasonOf(db_, rc)};
    }
    // The version cannot tell a foreign file from a new one, as both may report 0, but the table
    // names can. A database with no tables passes at version 0, and the migration then creates
    // them.
    for (const std::string& t : tables) {
        if (!kOurTables.count(t)) {
            return {Outcome::Damaged, "another program's database: it holds the table '" + t + "'"};
        }
    }
    // A record of a version that has its tables lost them.
    if (version.value > 0 &&
        !std::includes(tables.begin(), tables.end(), kFirstTables.begin(), kFirstTables.end())) {
        return {Outcome::Damaged, "damaged: its tables are missing"};
    }
    return {Outcome::Writable, {}};
}

// The order matters: WAL cannot be switched on inside a transaction, the migration makes the
// tables, and the cached statements can be prepared only once those exist.
LearningRecord::Attempt LearningRecord::probeWrite() {
    const FirstRow journal = firstRow(db_, "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_ROW) {
        return {Outcome::Unwritable, reasonOf(db_, journal.rc)};
    }
    if (journal.text != "wal") {
        return {Outcome::Unwritable, "it cannot keep its write-ahead log there"};
    }
    if (!migrate()) {
        return {Outcome::Unwritable, lastWhy_};
    }
    // What a run that was killed left in the log goes into the record, and the
    // log back to nothing: killed again and again, it would grow until it
    // fills the disk. Where it cannot (no room, a reader elsewhere), it stays.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // A full disk or a lock shows only when something is written: write the
    // version as it stands.
    const std::string probe =
        "BEGIN IMMEDIATE; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    // exec stops at the first statement that fails, which may leave the transaction open; the
    // ROLLBACK below ends it. The reason is read before that, while it is still the connection's
    // last error.
    if (!exec(probe.c_str())) {
        const std::string why = reasonOf(db_, sqlite3_extended_errcode(db_));
        exec("ROLLBACK");
        return {Outcome::Unwritable, why};
    }
    // Synchronous NORMAL in WAL mode: a commit is in the operating system's
    // hands at once, so killing the app loses none; only a power cut may drop
    // the last commits, never the database.
    exec("PRAGMA synchronous=NORMAL");
    // Folded back into the record every 100 pages (not SQLite's 1000): on a
    // nearly full disk the log itself must not be what fills it.
    exec("PRAGMA wal_autocheckpoint=100");
    // Preparing checks the column names too, so tables with the right names but other columns are
    // found out here and not at the first change.
    if (!prepareStatements()) {
        return {Outcome::Damaged, "damaged: its tables cannot be read"};
    }
    return {Outcome::Writable, {}};
}

// To be called straight after the failure, before another call on the connection changes its error
// code. With no connection it answers as for a file that could not be opened.
std::string LearningRecord::whyLastFailed() const {
    return reasonOf(db_, db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN);
}

// Takes only a record whose schema is already current, as nothing can be migrated here. lastWhy_
// is left alone, so it still tells why writing failed. On false no connection is left, and the
// reading methods give their empty results.
bool LearningRecord::openReadOnly() {
    close();
    writable_ = false;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    // Where even its lock or shared memory cannot be had, the file as it lies.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + uriPath(path_) + mode;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs) ==
            SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, options_.retryLockWaitMs);
            if (checkContents().outcome == Outcome::Writable &&
                firstRow(db_, "PRAGMA user_version").value == kSchemaVersion &&
                prepareStatements()) {
                return true;
            }
        }
        close();
    }
    return false;
}

void LearningRecord::openAtStart() {
    const Attempt attempt = openForWriting(options_.lockWaitMs);
    switch (attempt.outcome) {
        case Outcome::Writable:
            writable_ = true;
            if (lostEmpty_) {
                stage::logStream()
                    << "velmora: the learning record '" << path_
                    << "' was empty (0 bytes) though progress had been kept; a new one is "
                       "started\n";
            }
            // A record that already holds rows reports so at the start, without waiting for the
            // first change to succeed.
            if (firstRow(db_, "SELECT EXISTS(SELECT 1 FROM poems) OR EXISTS(SELECT 1 FROM events)")
                    .value) {
                noteHoldsProgress();
            }
            return;
        case Outcome::Damaged:
            setAsideAndStartAnew(attempt.why);
            return;
        case Outcome::Unwritable:
            // This comes before cannotKeep(), which words its message by whether a connection is
            // open, and lastWhy_ has to be set by then too.
            openReadOnly();
            lastWhy_ = attempt.why;
            cannotKeep();
            return;
    }
}

void LearningRecord::setAsideAndStartAnew(const std::string& why) {
    // The connection has to let go of the file before it is moved.
    close();
    writable_ = false;
    const std::string head = "velmora: the learning record '" + path_ + "' is " + why;
    std::error_code ec;
    const std::optional<std::string> aside = stage::FileUtils::setAside(path_);
    if (!aside) {
        lastWhy_ = why + "; it cannot be set aside: " + std::strerror(errno);
        // The message below already tells of the trouble, so cannotKeep() is to stay silent at the
        // changes that follow.
        notKeptTold_ = true;
        stage::logStream() << head << " and cannot be set aside (" << std::strerror(errno)
                           << "); progress is not being kept\n";
        return;
    }
    // The log belongs to the old database and must not lie beside the new one under its name. It
    // is set aside and not deleted, because it may hold commits not yet folded in. The -shm file
    // is only an index to the log, which SQLite can build again.
    if (fs::exists(path_ + "-wal", ec)) {
        stage::FileUtils::setAside(path_ + "-wal");
    }
    fs::remove(path_ + "-shm", ec);
    const Attempt fresh = openForWriting(options_.lockWaitMs);
    if (fresh.outcome == Outcome::Writable) {
        writable_ = true;
        stage::logStream() << head << "; it is set aside as '" << *aside
                           << "' and a new one started\n";
        return;
    }
    lastWhy_ = fresh.why;
    notKeptTold_ = true;
    stage::logStream() << head << "; it is set aside as '" << *aside
                       << "', and a new one cannot be started (" << fresh.why
                       << "): progress is not being kept\n";
}

// Each change asks this first. While the record cannot be written, the whole opening is tried
// again each time, so progress is kept again, without a restart, as soon as the cause is gone.
bool LearningRecord::readyToWrite() {
    if (isWritable()) {
        return true;
    }
    const Attempt attempt = openForWriting(options_.retryLockWaitMs);
    switch (attempt.outcome) {
        case Outcome::Writable:
            writable_ = true;
            return true;
        case Outcome::Damaged:
            setAsideAndStartAnew(attempt.why);
            // Setting aside may itself fail, so the answer depends on whether a new record could
            // be started.
            return isWritable();
        case Outcome::Unwritable:
            break;
    }
    lastWhy_ = attempt.why;
    // The failed attempt closed the connection, so one for reading is opened again to keep showing
    // the progress stored so far.
    openReadOnly();
    return false;
}

// Takes the result of a change and hands it back. If three changes fail and the fourth succeeds,
// that one logs that 3 changes could not be stored and sets unstored_ to 0, while writeFailures_
// stays at 3.
bool LearningRecord::wrote(bool ok) {
    if (ok) {
        if (notKeptTold_) {
            stage::logStream() << "velmora: progress is kept again in the learning record '"
                               << path_ << "'";
            if (unstored_ > 0) {
                stage::logStream() << " (" << unstored_ << (unstored_ == 1 ? " change" : " changes")
                                   << " made meanwhile could not be stored)";
            }
            stage::logStream() << "\n";
        }
        notKeptTold_ = false;
        unstored_ = 0;
        noteHoldsProgress();
        return true;
    }
    ++writeFailures_;
    ++unstored_;
    // Told before the connection is exchanged, because the wording depends on whether the record
    // still counts as writable.
    cannotKeep();
    // A connection that failed a write may keep failing its reads: read
    // afresh until the next change can be written.
    if (isWritable()) {
        openReadOnly();
    }
    return false;
}

// Logs once for each stretch of trouble: notKeptTold_ silences it until a change succeeds and
// wrote() clears the flag. lastWhy_ must hold the reason before the call.
void LearningRecord::cannotKeep() {
    if (notKeptTold_) {
        return;
    }
    notKeptTold_ = true;
    stage::logStream() << "velmora: progress is not being kept: ";
    if (isWritable()) {
        stage::logStream() << "a change could not be written to the learning record '" << path_
                           << "' (" << lastWhy_ << ")";
    } else if (db_) {
        stage::logStream() << "the learning record '" << path_ << "' is opened read-only ("
                           << lastWhy_ << ")";
    } else {
        stage::logStream() << "the learning record '" << path_ << "' cannot be opened (" << lastWhy_
                           << ")";
    }
    stage::logStream() << "; each change tries to write it again\n";
}

// Calls back at most once for this object, and not at all if storedBefore was set or no function
// was given. The flag is set before the call, so a callback that leads back here does not run
// twice.
void LearningRecord::noteHoldsProgress() {
    if (!options_.storedBefore && !holdsProgressTold_ && options_.holdsProgress) {
        holdsProgressTold_ = true;
        options_.holdsProgress();
    }
}
