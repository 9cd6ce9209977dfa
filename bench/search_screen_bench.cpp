// Opening the anthology search screen with every poem listed (no stored
// criteria): the screen, its widgets, the search and the result list's rows,
// no drawing. On the real collection and on a large one, in one run.
//
// usage: search_screen_bench [benchmark flags] [REAL_DB] [STRESS_DB]
//   or VELMORA_REAL_DB / VELMORA_STRESS_DB, as for search_bench. Pictures and
//   texts come from the built resource folder (or VELMORA_RESOURCES).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "anthology/anthology_queries.h"
#include "anthology/game120_search_sence.h"
#include "driver/app_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/scene/director.h"
#include "platform/ui/list_view.h"
#include "search_databases.h"

namespace fs = std::filesystem;

namespace {

void openSearch(benchmark::State& state, const std::string& database) {
    const std::string resources =
        search_databases::fromEnv("VELMORA_RESOURCES", VELMORA_DEFAULT_RESOURCES);
    if (!fs::exists(database) || !fs::exists(resources + "/strings.plist")) {
        state.SkipWithError("no database or no built resource folder");
        return;
    }
    // The database in place in the writable folder, so the start-up copy leaves it.
    const std::string data = search_databases::scratchFolder("velmora-bench");
    fs::create_symlink(fs::absolute(database), data + anthology::kDatabase);
    {
        AppSession session(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                           stage::PlatformOptions{resources, data, 1767225600});
        session.boot();
        session.wait(3);
        size_t items = 0;
        for (auto _ : state) {
            auto scene = Game120SearchSence::createScene();
            state.PauseTiming();
            for (auto& child : scene->getChildren()) {
                if (auto* search = dynamic_cast<Game120SearchSence*>(child.get())) {
                    items = search->resultList()->itemCount();
                }
            }
            scene.reset();
            state.ResumeTiming();
        }
        state.counters["items"] = double(items);
    }
    fs::remove_all(data);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& [label, file] : search_databases::fromCommandLine(argc, argv)) {
        if (file.empty()) {
            std::cerr << label << ": no database given, skipped\n";
            continue;
        }
        benchmark::RegisterBenchmark(
            ("open_search/" + label).c_str(),
            [file = file](benchmark::State& state) { openSearch(state, file); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
