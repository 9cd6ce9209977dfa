#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "platform/system/settings_store.h"

namespace {

// One set in a store the size of the app's: the whole file is rewritten,
// synced and renamed each time, so this is what a tap that stores costs.
void BM_SetOneKeyInStoreOfTwenty(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    {
        stage::SettingsStore store(dir + "/UserDefault.xml");
        bench_support::fillAppSizedStore(store);
        int value = 0;
        for (auto _ : state) {
            store.setIntegerForKey("game120_user_selectitem", ++value);
            if (!store.lastWriteOk()) {
                state.SkipWithError("write failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetOneKeyInStoreOfTwenty)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
