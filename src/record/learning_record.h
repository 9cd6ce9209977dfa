#pragma once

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
// migrated by its stored schema version; a damaged record, or one of a newer
// version, is set aside with one line on stderr and started anew. Failing
// writes (a full disk) lose that event only.
class LearningRecord {
  public:
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kFileName = "progress.db";

    // `retention`: what the schedule aims at (see schedule::retentionFrom).
    explicit LearningRecord(std::string path, double retention = fsrs::kDefaultRetention);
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

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    int eventCount();

  private:
    bool open();
    // Opens the file as it is; false when it is no usable record of ours.
    bool openExisting();
    bool migrate();
    void startAnew(const char* why);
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
    fsrs::Scheduler scheduler_;
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    sqlite3_stmt* readPoem_ = nullptr;
    sqlite3_stmt* writePoem_ = nullptr;
    sqlite3_stmt* addEvent_ = nullptr;
    sqlite3_stmt* findEvent_ = nullptr;
    sqlite3_stmt* addLearningDay_ = nullptr;
};
