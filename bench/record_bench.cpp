// The learner's record: recording one event (a transaction on progress.db, on
// the main thread) beside one settings write, the store every screen already
// writes on a tap; and opening the review screen on a record of 2,000 poems
// and 20,000 events beside opening the anthology search screen, in one run.
//
// usage: record_bench [benchmark flags] [REAL_DB] [STRESS_DB]
//   as search_screen_bench: the review lists the anthology's poems of the
//   database given (with a stress database all 2,000 recorded poems show;
//   with the real one those beyond its 320 are kept in the record, not shown).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "anthology/game120_search_sence.h"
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

void openSearchBaseline(benchmark::State& state, const std::string& database) {
    bench_support::openScreenRepeatedly(
        state, database, [](const std::string&) {},
        [] { return Game120SearchSence::createScene(); }, [](stage::Scene&) {});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::registerPerDatabase(argc, argv, "open_review", openReview);
    bench_support::registerPerDatabase(argc, argv, "baseline_open_search", openSearchBaseline);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
