// The learner's record: recording one event (a transaction on progress.db, on
// the main thread) beside one settings write, the store every screen already
// writes on a tap; opening the review screen on a record of 2,000 poems and
// 20,000 events beside opening the anthology search screen, in one run; and
// the first open of such a record written by the old schedule, which replays
// every event into FSRS, beside opening it once replayed.
//
// usage: record_bench [benchmark flags] [REAL_DB] [STRESS_DB]
//   as search_screen_bench: the review lists the anthology's poems of the
//   database given (with a stress database all 2,000 recorded poems show;
//   with the real one those beyond its 320 are kept in the record, not shown).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_support.h"
#include "platform/system/settings_store.h"
#include "record/calendar_day.h"
#include "record/learning_record.h"
#include "review/review_sence.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPoems = 2000;
constexpr int kEvents = 20000;

int today() {
    return calendar_day::fromWallClock(bench_support::kClock);
}

// 2,000 anthology poems, ten events each over the last 60 days, one in ten a favourite.
void fillRecord(const std::string& dataFolder) {
    LearningRecord record(dataFolder + LearningRecord::kFileName);
    std::mt19937 random(2000);
    const EventKind kinds[] = {EventKind::Heard, EventKind::Solved, EventKind::Recited,
                               EventKind::Won};
    for (int e = 0; e < kEvents; ++e) {
        const PoemRef poem{Collection::Anthology, 1 + e % kPoems};
        const int day = today() - 60 + e / (kEvents / 60);
        record.record(poem, Collection::Anthology, kinds[random() % 4], int(random() % 4), day);
    }
    for (int p = 1; p <= kPoems; p += 10) {
        record.setFavourite({Collection::Anthology, p}, true);
    }
}

void BM_RecordOneEvent(benchmark::State& state) {
    const std::string dir = search_databases::scratchFolder("velmora-record-bench");
    {
        fillRecord(dir);
        LearningRecord record(dir + LearningRecord::kFileName);
        int n = 0;
        for (auto _ : state) {
            const PoemRef poem{Collection::Anthology, 1 + n++ % kPoems};
            if (!record.record(poem, Collection::Anthology, EventKind::Heard, 0, today())) {
                state.SkipWithError("record failed");
                break;
            }
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RecordOneEvent)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: one settings write (rewritten, synced and renamed each time).
void BM_BaselineOneSettingsWrite(benchmark::State& state) {
    const std::string dir = search_databases::scratchFolder("velmora-record-bench");
    {
        stage::SettingsStore store(dir + "settings.xml");
        bench_support::fillAppSizedStore(store);
        int value = 0;
        for (auto _ : state) {
            store.setIntegerForKey("game120_user_selectitem", ++value);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BaselineOneSettingsWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The record as the old schedule left it: version 1, without FSRS's columns.
void makeOldRecord(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "DROP INDEX events_by_poem; DROP TABLE learning_days; "
        "ALTER TABLE poems DROP COLUMN stability; ALTER TABLE poems DROP COLUMN difficulty; "
        "ALTER TABLE poems DROP COLUMN learned_on; PRAGMA user_version = 1;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Opens a copy of the filled record once per iteration, the copy untimed.
void openRecordCopies(benchmark::State& state, bool old) {
    const std::string dir = search_databases::scratchFolder("velmora-record-bench");
    {
        fillRecord(dir);
        const std::string source = dir + LearningRecord::kFileName;
        if (old) {
            makeOldRecord(source);
        }
        const std::string copy = dir + "copy.db";
        for (auto _ : state) {
            state.PauseTiming();
            fs::remove(copy + "-wal");
            fs::remove(copy + "-shm");
            fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
            state.ResumeTiming();
            LearningRecord record(copy);
            benchmark::DoNotOptimize(record.isOpen());
        }
        LearningRecord check(copy);
        state.counters["events"] = double(check.eventCount());
        state.counters["learning_days"] = double(check.learningDays().size());
    }
    fs::remove_all(dir);
}

void BM_ReplayOldRecordAtFirstOpen(benchmark::State& state) {
    openRecordCopies(state, true);
}
BENCHMARK(BM_ReplayOldRecordAtFirstOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineOpenReplayedRecord(benchmark::State& state) {
    openRecordCopies(state, false);
}
BENCHMARK(BM_BaselineOpenReplayedRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void openReview(benchmark::State& state, const std::string& database) {
    size_t listed = 0;
    bench_support::openScreenRepeatedly(
        state, database, fillRecord,
        // The first open of a day draws today's poem and keeps it; the rest read it.
        [] { return ReviewSence::createScene(); },
        [&](stage::Scene& scene) {
            for (auto& child : scene.getChildren()) {
                if (auto* review = dynamic_cast<ReviewSence*>(child.get())) {
                    listed = review->lists().learned.size();
                }
            }
        });
    state.counters["learned_listed"] = double(listed);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::registerPerDatabase(argc, argv, "open_review", openReview);
    bench_support::registerPerDatabase(argc, argv, "baseline_open_search",
                                       bench_support::openSearchBaseline);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
