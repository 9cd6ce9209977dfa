// The textbook shelf: opening its screen (every volume read with the
// learner's marks, the stored volume's texts listed) and opening a volume on
// it, beside opening the anthology search screen in the same run. The record
// holds every poem of the collections as learned, so each row carries its mark.
//
// usage: shelf_bench [benchmark flags] [REAL_DB]
//   REAL_DB: the anthology database (default: the built one); the shelf and
//   the second collection come from the built resources (VELMORA_RESOURCES).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "platform/platform.h"
#include "record/calendar_day.h"
#include "record/learning_record.h"
#include "shelf/shelf_sence.h"

namespace {

// Every poem both collections may hold, learned a day before the clock.
void learnEverything(const std::string& dataFolder) {
    LearningRecord record(dataFolder + LearningRecord::kFileName);
    const int day = calendar_day::fromWallClock(bench_support::kClock) - 1;
    for (Collection c : {Collection::Anthology, Collection::Ancient}) {
        for (int n = 1; n <= 400; ++n) {
            record.record({c, n}, c, EventKind::Heard, 0, day);
        }
    }
}

ShelfSence* shelfOf(stage::Scene& scene) {
    for (auto& child : scene.getChildren()) {
        if (auto* shelf = dynamic_cast<ShelfSence*>(child.get())) {
            return shelf;
        }
    }
    return nullptr;
}

void openShelf(benchmark::State& state, const std::string& database) {
    size_t volumes = 0;
    bench_support::openScreenRepeatedly(
        state, database, learnEverything, [] { return ShelfSence::createScene(); },
        [&](stage::Scene& scene) {
            ShelfSence* shelf = shelfOf(scene);
            volumes = shelf ? shelf->volumes().size() : 0;
        });
    state.counters["volumes"] = double(volumes);
}

// Each iteration opens the next volume on one shelf screen, the largest among them.
// The screen runs in the director, which ends it with the app.
void openVolume(benchmark::State& state, const std::string& database) {
    std::weak_ptr<stage::Scene> running;
    size_t largest = 0;
    int next = 0;
    bench_support::openScreenRepeatedly(
        state, database, learnEverything,
        [&]() -> std::shared_ptr<stage::Scene> {
            std::shared_ptr<stage::Scene> scene = running.lock();
            if (!scene) {
                state.PauseTiming();
                scene = ShelfSence::createScene();
                stage::Platform::get().director().replaceScene(scene);
                running = scene;
                state.ResumeTiming();
            }
            if (ShelfSence* shelf = shelfOf(*scene); shelf && !shelf->volumes().empty()) {
                next = (next + 1) % int(shelf->volumes().size());
                shelf->showVolume(next);
            }
            return scene;
        },
        [&](stage::Scene& shown) {
            if (ShelfSence* shelf = shelfOf(shown)) {
                for (const ShelfVolume& v : shelf->volumes()) {
                    largest = std::max(largest, v.texts.size());
                }
            }
        });
    state.counters["largest_volume"] = double(largest);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::registerPerDatabase(argc, argv, "open_shelf", openShelf);
    bench_support::registerPerDatabase(argc, argv, "open_volume", openVolume);
    bench_support::registerPerDatabase(argc, argv, "baseline_open_search",
                                       bench_support::openSearchBaseline);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
