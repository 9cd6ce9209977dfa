/*
 * Keeps one learning record open for the process and answers questions about game poems from it.
 * theRecord() opens the record on the first call and opens another when the writable path has
 * changed; the functions here that write or read progress go through it. A game number means
 * nothing to the record, so the lookups first turn it into a PoemRef through PoemCatalogue and
 * compare poems, not numbers.
 */
#include "record/the_record.h"

#include <memory>

#include "data/resources_db_sqlite_manager.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"
#include "platform/system/settings_store.h"
#include "record/calendar_day.h"
#include "record/poem_catalogue.h"

namespace {

const char* const kProgressKeptKey = "progress_kept";

}  // namespace

LearningRecord& theRecord() {
    static std::unique_ptr<LearningRecord> record;
    const std::string path =
        stage::Platform::get().files().getWritablePath() + LearningRecord::kFileName;
    // A reference from an earlier call is dangling once a call has found a new path, so fetch the
    // record anew instead of storing it.
    if (!record || record->path() != path) {
        record.reset();
        // Remembered beside the record, so a record found empty later is told as a loss.
        stage::SettingsStore& settings = stage::Platform::get().settings();
        LearningRecord::Options options;
        options.retention =
            schedule::retentionFrom(settings.getStringForKey(schedule::kRetentionKey));
        options.storedBefore = settings.getIntegerForKey(kProgressKeptKey, 0) != 0;
        // The record calls this later, and the flag it writes is read back as storedBefore at the
        // next opening.
        options.holdsProgress = [] {
            stage::Platform::get().settings().setIntegerForKey(kProgressKeptKey, 1);
        };
        record = std::make_unique<LearningRecord>(path, std::move(options));
    }
    return *record;
}

void recordEvent(const PoemRef& poem, Collection place, EventKind kind, int detail) {
    theRecord().record(poem, place, kind, detail, calendar_day::today());
}

namespace {

PoemRef recordPoemIn(const PoemCatalogue& catalogue, Collection game, int n) {
    switch (game) {
        case Collection::Quiz:
            return catalogue.quizPoem(n);
        case Collection::Trainer:
            return catalogue.trainerPoem(n);
        case Collection::Timed:
            return catalogue.levelPoem(n);
        // Other collections need no lookup: `n` is already the poem's number there.
        default:
            return PoemRef{game, n};
    }
}

}  // namespace

PoemRef recordPoemOfGame(Collection game, int n) {
    ResourcesDbSqliteManager db;
    return recordPoemIn(PoemCatalogue(db, stage::Platform::get().texts()), game, n);
}

std::set<int> gamePoemsDone(Collection game, int count, bool PoemProgress::*done) {
    ResourcesDbSqliteManager db;
    PoemCatalogue catalogue(db, stage::Platform::get().texts());
    std::set<PoemRef> doneInRecord;
    for (const PoemProgress& p : theRecord().allProgress()) {
        if (p.*done) {
            doneInRecord.insert(p.poem);
        }
    }
    std::set<int> out;
    for (int n = 1; n <= count; ++n) {
        // Two game numbers that lead to the same poem are both reported as done.
        if (doneInRecord.count(recordPoemIn(catalogue, game, n))) {
            out.insert(n);
        }
    }
    return out;
}
