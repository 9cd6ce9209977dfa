#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "record/poem_ref.h"
#include "record/schedule.h"

struct sqlite3;
struct sqlite3_stmt;

// What the record holds of one poem.
struct PoemProgress {
    PoemRef poem;
    bool favourite = false;
    bool heard = false, solved = false, recited = false, won = false;
    // Where and on which day the poem was first learned (meaningful once schedule.learned).
    Collection learnedIn = Collection::Anthology;
    int learnedOn = 0;
    ReviewState schedule;
};

// The learner's record: a SQLite database of its own in the data folder
// ("progress.db", WAL), one transaction per event, so an event that returned
// is on disk whenever the app is killed. It is created on first use and
// migrated by its stored schema version. Only a record read and found damaged
// (not SQLite, failing its integrity check, another program's tables, a newer
// version) is set aside and started anew. One that cannot be written (full
// disk, read-only file or folder, locked elsewhere) is opened read-only and
// shown; each later change tries to write again. Every such turn is one line
// on stderr.
class LearningRecord {
  public:
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kFileName = "progress.db";

    struct Options {
        // What the schedule aims at (see schedule::retentionFrom).
        double retention = fsrs::kDefaultRetention;
        // Progress was kept in this folder before: an empty (0-byte) record is then a loss.
        bool storedBefore = false;
        // Called once when the record is first known to hold progress (it opened
        // holding some, or a change was stored), unless storedBefore.
        std::function<void()> holdsProgress;
        // The SQLite file layer to open through (empty: the system's); tests put faults there.
        std::string vfs;
        // How long a lock held elsewhere is waited for at start and at each retry.
        int lockWaitMs = 2000;
        int retryLockWaitMs = 100;
    };

    explicit LearningRecord(std::string path, double retention = fsrs::kDefaultRetention);
    LearningRecord(std::string path, Options options);
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    // The poem did `kind` in `place` (detail: wrong drops of a quiz, the
    // level of a timed win) on calendar day `day`. False when not stored.
    bool record(const PoemRef& poem, Collection place, EventKind kind, int detail, int day);
    bool setFavourite(const PoemRef& poem, bool on);
    bool isFavourite(const PoemRef& poem);

    std::optional<PoemProgress> progress(const PoemRef& poem);
    // Every poem the record holds, by key.
    std::vector<PoemProgress> allProgress();
    // The levels of the timed game won at least once.
    std::set<int> wonLevels();

    // The poem of `day` chosen earlier, if any; otherwise stores `poem` as it.
    PoemRef dailyPoem(int day, const PoemRef& poem);
    std::optional<PoemRef> storedDailyPoem(int day);

    // The days, in order, on which a poem was learned or reviewed.
    std::vector<int> learningDays();
    // The day each poem of the record was first learned, in no order.
    std::vector<int> firstLearnedDays();
    // The id of the last event stored (0 for none), and the kinds of the
    // poem's events stored after `afterId`.
    long long lastEventId();
    std::vector<EventKind> eventsSince(const PoemRef& poem, long long afterId);

    // Readable (perhaps read-only).
    bool isOpen() const { return db_ != nullptr; }
    bool isWritable() const { return db_ != nullptr && writable_; }
    // Changes of this run that could not be stored.
    int writeFailures() const { return writeFailures_; }
    const std::string& path() const { return path_; }
    int eventCount();

  private:
    enum class Outcome { Writable, Damaged, Unwritable };
    struct Attempt {
        Outcome outcome;
        std::string why;  // what is wrong, for the line on stderr
    };

    // Opens the file for writing and checks it is a whole record of ours.
    Attempt openForWriting(int lockWaitMs);
    Attempt checkContents();
    Attempt probeWrite();
    bool prepareStatements();
    bool openReadOnly();
    void openAtStart();
    void setAsideAndStartAnew(const std::string& why);
    // Before a change: true when the record can take it (reopened for writing if need be).
    bool readyToWrite();
    // After a change: its outcome, counted and told.
    bool wrote(bool ok);
    void cannotKeep();
    bool begin();
    bool commitOrRollBack(bool ok);
    std::string whyLastFailed() const;
    void noteHoldsProgress();
    bool migrate();
    void close();
    sqlite3_stmt* prepare(const char* sql);
    bool exec(const char* sql);
    bool writeProgress(const PoemProgress& p);
    bool hasEvent(const PoemRef& poem, Collection place, EventKind kind, int detail, int day);
    // Every poem's schedule computed anew from its events.
    bool replaySchedules();
    std::vector<int> daysOf(const char* sql);
    bool addLearningDay(int day);
    PoemProgress progressOrNew(const PoemRef& poem);

    std::string path_;
    Options options_;
    fsrs::Scheduler scheduler_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool notKeptTold_ = false;
    bool holdsProgressTold_ = false;
    int writeFailures_ = 0;
    int unstored_ = 0;  // changes not stored since the record last took one
    bool lostEmpty_ = false;
    std::string lastWhy_;
    std::vector<sqlite3_stmt*> statements_;
    sqlite3_stmt* readPoem_ = nullptr;
    sqlite3_stmt* writePoem_ = nullptr;
    sqlite3_stmt* addEvent_ = nullptr;
    sqlite3_stmt* findEvent_ = nullptr;
    sqlite3_stmt* addLearningDay_ = nullptr;
};
