#pragma once

// What several benchmark programs share: a screen opened again and again in a
// booted headless app, one benchmark per database of the command line, and a
// settings store the size of the app's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "anthology/game120_search_sence.h"
#include "driver/app_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/scene/layer.h"
#include "platform/system/settings_store.h"
#include "search_databases.h"

namespace bench_support {

constexpr double kClock = 1767225600;  // 2026-01-01 00:00 UTC

// Opens the screen `makeScene` builds once per iteration, in an app on the
// built resources whose anthology is `database` (linked in place, so the
// start-up copy leaves it). `prepare(dataFolder)` runs before the app starts;
// `inspect(scene)` sees each scene untimed.
inline void openScreenRepeatedly(benchmark::State& state, const std::string& database,
                                 const std::function<void(const std::string&)>& prepare,
                                 const std::function<std::shared_ptr<stage::Scene>()>& makeScene,
                                 const std::function<void(stage::Scene&)>& inspect,
                                 double clock = kClock) {
    namespace fs = std::filesystem;
    const std::string resources =
        search_databases::fromEnv("VELMORA_RESOURCES", VELMORA_DEFAULT_RESOURCES);
    if (!fs::exists(database) || !fs::exists(resources + "/strings.plist")) {
        state.SkipWithError("no database or no built resource folder");
        return;
    }
    const std::string data = search_databases::scratchFolder("velmora-bench");
    fs::create_symlink(fs::absolute(database), data + anthology::kDatabase);
    prepare(data);
    {
        AppSession session(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                           stage::PlatformOptions{resources, data, clock});
        session.boot();
        session.wait(3);
        for (auto _ : state) {
            auto scene = makeScene();
            state.PauseTiming();
            inspect(*scene);
            scene.reset();
            state.ResumeTiming();
        }
    }
    fs::remove_all(data);
}

// Registers `run(state, database)` as "<name>/<label>", in milliseconds, for
// each database of the command line (see search_databases::fromCommandLine).
// Opening the anthology's search screen: the baseline the screens' opening
// times are told beside, measured in the same run.
inline void openSearchBaseline(benchmark::State& state, const std::string& database) {
    openScreenRepeatedly(
        state, database, [](const std::string&) {},
        [] { return Game120SearchSence::createScene(); }, [](stage::Scene&) {});
}

inline void registerPerDatabase(
    int argc, char** argv, const std::string& name,
    const std::function<void(benchmark::State&, const std::string&)>& run) {
    for (const auto& [label, file] : search_databases::fromCommandLine(argc, argv)) {
        if (file.empty()) {
            std::cerr << name << "/" << label << ": no database given, skipped\n";
            continue;
        }
        benchmark::RegisterBenchmark((name + "/" + label).c_str(), [run, file = file](
                                                                       benchmark::State& state) {
            run(state, file);
        })->Unit(benchmark::kMillisecond);
    }
}

// Ten integers and ten texts, as many keys as the app stores.
inline void fillAppSizedStore(stage::SettingsStore& store) {
    for (int i = 0; i < 10; ++i) {
        store.setIntegerForKey("int_key_" + std::to_string(i), i * 37);
        store.setStringForKey("text_key_" + std::to_string(i), "床前明月光，疑是地上霜。");
    }
}

}  // namespace bench_support
