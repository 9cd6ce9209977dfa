// Cost of one frame's update with a busy scene graph, headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"

namespace {

// Builds a scene of range(0) sprites, the first range(1) of them running endless actions, and
// gives it to a director on the headless backend. The state loop then holds nothing but
// platform.step, so building the scene stays out of the measured time. The counter and label are
// written once the loop has ended.
void BM_FrameUpdate(benchmark::State& state) {
    const int nodes = int(state.range(0));
    const int actions = int(state.range(1));
    auto dir = std::filesystem::temp_directory_path() / "velmora-frame-bench";
    std::filesystem::create_directories(dir);
    stage::Platform platform(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                             stage::PlatformOptions{dir.string(), dir.string(), 0});
    auto scene = stage::Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto* n = scene->add(stage::Sprite::create("none.png"), i % 7);
        n->setPosition(float(i % 480), float(i % 800));
        // With Args({500, 200}) sprites 0 to 199 run actions and the other 300 stand still.
        if (i < actions) {
            auto up = stage::ScaleBy::create(0.6f, 1.1f);
            n->runAction(stage::RepeatForever::create(
                stage::Sequence::create(up, up->reverse(), stage::RotateBy::create(0.5f, 30),
                                        stage::MoveBy::create(0.3f, {1, 1}))));
        }
    }
    // The scene is moved away here, so the nodes have to be added before this line.
    platform.director().runWithScene(std::move(scene));
    for (auto _ : state) {
        // Each iteration passes the same 0.025, however long the last one took.
        platform.step(0.025);
    }
    // Proof the frames did the work: every action still runs.
    state.counters["running_actions"] = double(platform.actions().totalActions());
    state.SetLabel(std::to_string(nodes) + " nodes, " + std::to_string(actions) + " actions");
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Args({500, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
