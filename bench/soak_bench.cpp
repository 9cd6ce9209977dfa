// Memory over a long run: the recitation trainer playing its poem round and
// round for 48 virtual hours, headless. "growth_mb" is the resident memory
// after the last hour less that after the first, measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver/app_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "process_memory.h"
#include "recite/game_sence51.h"

namespace {

std::string resources() {
    // A variable that is set wins even when it is empty; the built-in folder is used only when it
    // is unset.
    const char* env = std::getenv("VELMORA_RESOURCES");
    return env ? env : VELMORA_DEFAULT_RESOURCES;
}

void BM_TrainerAutoPlayHours(benchmark::State& state) {
    const int hours = int(state.range(0));
    for (auto _ : state) {
        std::string data =
            (std::filesystem::temp_directory_path() / "velmora-soak-XXXXXX").string();
        // mkdtemp replaces the X's in place, so from here on the string holds the real folder's
        // path.
        if (!::mkdtemp(data.data())) {
            state.SkipWithError("no scratch folder");
            return;
        }
        {
            // The inner block ends the session before the folder it was given is removed below.
            AppSession session(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                               stage::PlatformOptions{resources(), data + "/", 1767225600});
            session.boot();
            session.wait(3);
            session.tapNode("yszc_btn_ok.png");
            session.platform().director().replaceScene(GameSence51::createScene(1));
            session.wait(1.5);
            if (!session.tapNode("game51_btn_start.png")) {
                state.SkipWithError("no trainer start button: give VELMORA_RESOURCES");
                return;
            }
            // The first reading waits an hour, so memory taken by booting and by the first rounds
            // is in both readings and growth_mb shows only what came later.
            session.wait(3600);
            const double first = process_memory::residentMb();
            // Counting starts at 1 because one hour has already passed: with 48 hours, 47 more
            // waits follow the first.
            for (int h = 1; h < hours; ++h) {
                session.wait(3600);
            }
            const double last = process_memory::residentMb();
            state.counters["first_hour_mb"] = first;
            state.counters["last_hour_mb"] = last;
            state.counters["growth_mb"] = last - first;
            state.counters["vs_first_hour"] = last / first;
            state.counters["audio_entries"] =
                double(session.platform().audioLog().entries().size());
            state.counters["virtual_hours"] = session.platform().now() / 3600;
            // Tells a run that ended on the trainer from one that left it, where a flat memory
            // figure would mean little.
            state.counters["screen_is_trainer"] = session.screenName() == "GameSence51" ? 1 : 0;
        }
        std::filesystem::remove_all(data);
    }
}
// One iteration is one whole run of 48 virtual hours.
BENCHMARK(BM_TrainerAutoPlayHours)->Arg(48)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
