// Opening the anthology search screen with every poem listed (no stored
// criteria): the screen, its widgets, the search and the result list's rows,
// no drawing. On the real collection and on a large one, in one run.
//
// usage: search_screen_bench [benchmark flags] [REAL_DB] [STRESS_DB]
//   or VELMORA_REAL_DB / VELMORA_STRESS_DB, as for search_bench. Pictures and
//   texts come from the built resource folder (or VELMORA_RESOURCES).
#include <benchmark/benchmark.h>

#include <string>

#include "anthology/game120_search_sence.h"
#include "bench_support.h"
#include "platform/ui/list_view.h"

namespace {

void openSearch(benchmark::State& state, const std::string& database) {
    size_t items = 0;
    bench_support::openScreenRepeatedly(
        state, database, [](const std::string&) {},
        [] { return Game120SearchSence::createScene(); },
        [&](stage::Scene& scene) {
            for (auto& child : scene.getChildren()) {
                if (auto* search = dynamic_cast<Game120SearchSence*>(child.get())) {
                    items = search->resultList()->itemCount();
                }
            }
        });
    state.counters["items"] = double(items);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::registerPerDatabase(argc, argv, "open_search", openSearch);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
