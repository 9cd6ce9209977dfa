// One frame on the window backend's software renderer, offscreen: the
// actions move on and the whole scene is drawn and shown. "budget" is the
// share of the 25 ms frame interval one frame takes on average, "worst_ms"
// the slowest frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "anthology/anthology_queries.h"
#include "anthology/game120_search_sence.h"
#include "driver/app_session.h"
#include "driver/node_query.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/base/utf8.h"
#include "platform/platform.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "platform/system/text_store.h"
#include "platform/ui/list_view.h"
#include "process_memory.h"

namespace {

constexpr double kFrame = 0.025;

// The full resource folder when built, else the test fixture beside this program.
std::string resources() {
    if (const char* env = std::getenv("VELMORA_RESOURCES")) {
        return env;
    }
    std::error_code ec;
    if (std::filesystem::exists(std::string(VELMORA_DEFAULT_RESOURCES) + "/strings.plist", ec)) {
        return VELMORA_DEFAULT_RESOURCES;
    }
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "fixture").string();
}

std::string scratchDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    return ::mkdtemp(dir.data()) ? dir + "/" : std::string();
}

std::unique_ptr<stage::Backend> offscreen(int w, int h, benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    stage::SdlOptions o;
    o.width = w;
    o.height = h;
    o.offscreen = true;
    std::string error;
    auto b = stage::createSdlBackend(o, error);
    if (!b) {
        state.SkipWithError(error.c_str());
    }
    return b;
}

template <class Step>
void timeFrames(benchmark::State& state, Step step) {
    double total = 0, worst = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += took;
        worst = std::max(worst, took);
    }
    state.counters["budget"] = total / double(state.iterations()) / kFrame;
    state.counters["worst_ms"] = worst * 1000;
}

// The app booted on the offscreen backend over a fresh data folder, which is
// removed afterwards; `prepare` may put files into that folder first.
template <class Prepare, class Body>
void withSession(benchmark::State& state, int w, int h, Prepare prepare, Body body) {
    auto backend = offscreen(w, h, state);
    if (!backend) {
        return;
    }
    std::string data = scratchDir();
    prepare(data);
    {
        AppSession session(std::move(backend),
                           stage::PlatformOptions{resources(), data, 1767225600});
        session.boot();
        body(session);
    }
    std::filesystem::remove_all(data);
}

template <class Body>
void withSession(benchmark::State& state, int w, int h, Body body) {
    withSession(
        state, w, h, [](const std::string&) {}, body);
}

// Many sprites, labels and running actions: more than any screen shows.
void BM_BusySceneFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    auto backend = offscreen(w, h, state);
    if (!backend) {
        return;
    }
    std::string data = scratchDir();
    stage::Platform platform(std::move(backend), stage::PlatformOptions{resources(), data, 0});
    using namespace stage;
    float sx = float(w) / 480, sy = float(h) / 800;
    auto scene = Scene::create();
    auto bg = Sprite::create("menubg.png");
    bg->setPosition(float(w) / 2, float(h) / 2);
    bg->setScale(float(w) / std::max(1.0f, bg->getContentSize().width),
                 float(h) / std::max(1.0f, bg->getContentSize().height));
    scene->addChild(bg, -1);
    const char* pictures[] = {"firework1.png",  "title_1.png",   "ball.png",
                              "btn_start1.png", "game_star.png", "sunshine.png"};
    for (int i = 0; i < 150; ++i) {
        auto s = Sprite::create(pictures[i % 6]);
        s->setPosition(float(w) * float((i * 37) % 100) / 100,
                       float(h) * float((i * 53) % 100) / 100);
        s->setScale(0.5f * sx, 0.5f * sy);
        s->setOpacity(uint8_t(120 + i % 120));
        s->runAction(RepeatForever::create(RotateBy::create(2, 180)));
        if (i % 3 == 0) {
            s->runAction(RepeatForever::create(
                Sequence::create(ScaleBy::create(0.6f, 1.1f), ScaleBy::create(0.6f, 1 / 1.1f))));
        }
        scene->addChild(s);
    }
    const char* verses[] = {"床前明月光", "疑是地上霜", "举头望明月", "低头思故乡",
                            "白日依山尽，黄河入海流。欲穷千里目，更上一层楼。"};
    for (int i = 0; i < 40; ++i) {
        auto l = Label::createWithSystemFont(verses[i % 5], "Arial", float(20 + i % 12),
                                             i % 5 == 4 ? Size(300, 0) : Size());
        l->setPosition(float(w) * float((i * 29) % 90 + 5) / 100,
                       float(h) * float(i * 2 + 10) / 100);
        l->setScale(sx, sy);
        l->setColor(Color3B{uint8_t(i * 5), 40, 20});
        if (i % 4 == 0) {
            l->runAction(RepeatForever::create(Blink::create(1, 2)));
        }
        scene->addChild(l);
    }
    scene->addChild(LayerColor::create(Color3B{0, 0, 0}, 60), 5);
    platform.director().runWithScene(scene);
    platform.step(kFrame);  // first frame: textures made, texts rendered
    timeFrames(state, [&] { platform.step(kFrame); });
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BusySceneFrame)->Args({480, 800})->Args({960, 1600})->Unit(benchmark::kMillisecond);

// The real main menu, past the consent dialog: its fireworks, title and pulsing buttons.
void BM_MenuFrame(benchmark::State& state) {
    withSession(state, int(state.range(0)), int(state.range(1)), [&](AppSession& session) {
        session.wait(2);
        session.tapNode("yszc_btn_ok.png");
        session.wait(1);
        timeFrames(state, [&] { session.frame(); });
    });
}
BENCHMARK(BM_MenuFrame)->Args({480, 800})->Args({960, 1600})->Unit(benchmark::kMillisecond);

// The module gate, where nothing moves: a frame that finds no node changed
// is not drawn. "vs_drawn" compares it with the same frame drawn anyway,
// measured in the same run.
void BM_StillGateFrame(benchmark::State& state) {
    withSession(state, 480, 800, [&](AppSession& session) {
        session.wait(2);
        session.tapNode("yszc_btn_ok.png");
        session.tapNode("btn_start1.png");
        session.wait(2);
        auto& director = session.platform().director();
        double still = 0, drawn = 0;
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            auto t0 = Clock::now();
            session.frame();
            auto t1 = Clock::now();
            director.setNeedsRedraw();
            session.frame();
            auto t2 = Clock::now();
            still += std::chrono::duration<double>(t1 - t0).count();
            drawn += std::chrono::duration<double>(t2 - t1).count();
        }
        state.counters["budget"] = still / double(state.iterations()) / kFrame;
        state.counters["vs_drawn"] = drawn > 0 ? still / drawn : 0;
        state.counters["screen_is_gate"] = session.screenName() == "GateSence" ? 1 : 0;
    });
}
BENCHMARK(BM_StillGateFrame)->Unit(benchmark::kMicrosecond);

// The anthology search listing a large collection (VELMORA_STRESS_DB, e.g.
// made by tools/bench/make_stress_db.py; the real one without it), the result
// list scrolled on by a finger's flick each frame: rows leave, are refilled
// and drawn anew.
void BM_SearchListScrollFrame(benchmark::State& state) {
    auto useStressDb = [](const std::string& data) {
        const char* stress = std::getenv("VELMORA_STRESS_DB");
        if (stress && *stress) {
            std::filesystem::create_symlink(std::filesystem::absolute(stress),
                                            data + anthology::kDatabase);
        }
    };
    withSession(
        state, int(state.range(0)), int(state.range(1)), useStressDb, [&](AppSession& session) {
            session.wait(3);
            auto& director = session.platform().director();
            director.replaceScene(Game120SearchSence::createScene());
            session.wait(0.5);
            stage::ListView* list = nullptr;
            for (auto& child : director.getRunningScene()->getChildren()) {
                if (auto* search = dynamic_cast<Game120SearchSence*>(child.get())) {
                    list = search->resultList();
                }
            }
            if (!list) {
                state.SkipWithError("no search screen");
                return;
            }
            const float step = 45;  // points per frame: a brisk flick
            timeFrames(state, [&] {
                stage::Vec2 p = list->getInnerContainerPosition();
                p.y = p.y + step > 0 ? 429 - list->getInnerContainerSize().height : p.y + step;
                list->setInnerContainerPosition(p);
                session.frame();
            });
            state.counters["items"] = double(list->itemCount());
        });
}
BENCHMARK(BM_SearchListScrollFrame)
    ->Args({480, 800})
    ->Args({960, 1600})
    ->Unit(benchmark::kMillisecond);

// Long texts, as a UI string damaged or replaced could make them: the
// window backend against the headless one in the same run.
std::string verses(size_t characters) {
    const std::u32string verse = U"床前明月光，疑是地上霜。举头望明月，低头思故乡。";
    std::u32string text;
    while (text.size() < characters) {
        text += verse;
    }
    text.resize(characters);
    return stage::utf8::encode(text);
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One label of the text made, shown and moved a pixel a frame for a second
// (so every frame is drawn); the seconds it took and the growth of the peak
// resident memory meanwhile.
double showLabel(std::unique_ptr<stage::Backend> backend, const std::string& text, bool wrapped,
                 double& peakGrowthMb) {
    using namespace stage;
    std::string data = scratchDir();
    double took = 0;
    {
        Platform platform(std::move(backend), PlatformOptions{resources(), data, 0});
        auto scene = Scene::create();
        platform.director().runWithScene(scene);
        platform.step(kFrame);
        process_memory::restartPeak();
        const double before = process_memory::residentMb();
        auto t0 = Clock::now();
        auto label =
            Label::createWithSystemFont(text, "Arial", 30, wrapped ? Size(400, 0) : Size());
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(Vec2(40, 780));
        scene->addChild(label);
        for (int i = 0; i < 40; ++i) {
            label->setPosition(label->getPosition() + Vec2(0, 1));
            platform.step(kFrame);
        }
        took = secondsSince(t0);
        peakGrowthMb = process_memory::peakMb() - before;
    }
    std::filesystem::remove_all(data);
    return took;
}

// "vs_headless": the window backend's time over the headless one's, for
// one label of range(0) characters, wrapped in a 400-wide box when range(1)
// is 1; "peak_mb": how far the window run's peak memory rose over it.
void BM_LongLabel(benchmark::State& state) {
    const std::string text = verses(size_t(state.range(0)));
    const bool wrapped = state.range(1) != 0;
    double window = 0, headless = 0, peak = 0, unused = 0;
    for (auto _ : state) {
        auto sdl = offscreen(480, 800, state);
        if (!sdl) {
            return;
        }
        window += showLabel(std::move(sdl), text, wrapped, peak);
        headless += showLabel(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)), text,
                              wrapped, unused);
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window / n * 1000;
    state.counters["headless_ms"] = headless / n * 1000;
    state.counters["vs_headless"] = headless > 0 ? window / headless : 0;
    state.counters["peak_mb"] = peak;
    state.counters["text_mb"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_LongLabel)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({3000000, 1})
    ->Args({3000000, 0})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The whole app from start to the consent dialog and on for three seconds,
// its text (a fixed box, 690 x 500) holding `text` when given.
double consentRun(std::unique_ptr<stage::Backend> backend, const std::string* text) {
    std::string data = scratchDir();
    auto t0 = Clock::now();
    {
        AppSession session(std::move(backend),
                           stage::PlatformOptions{resources(), data, 1767225600});
        session.boot();
        session.wait(0.5);
        const std::string& shown = session.platform().texts().valueForKey("yszc_yyxy_content");
        node_query::forEach(session.platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* label = dynamic_cast<stage::Label*>(&n);
            if (text && label && label->getString() == shown) {
                label->setString(*text);
            }
        });
        session.wait(2.5);
    }
    double took = secondsSince(t0);
    std::filesystem::remove_all(data);
    return took;
}

// "vs_headless": the window backend's whole run over the headless one's with
// the consent text 100,000 characters long; "vs_plain": over its own run
// with the usual text.
void BM_LongConsentText(benchmark::State& state) {
    const std::string text = verses(100000);
    double window = 0, headless = 0, plain = 0;
    for (auto _ : state) {
        // One window backend at a time: SDL has one video subsystem.
        for (const std::string* shown : {&text, static_cast<const std::string*>(nullptr)}) {
            auto sdl = offscreen(480, 800, state);
            if (!sdl) {
                return;
            }
            (shown ? window : plain) += consentRun(std::move(sdl), shown);
        }
        headless +=
            consentRun(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)), &text);
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window / n * 1000;
    state.counters["headless_ms"] = headless / n * 1000;
    state.counters["vs_headless"] = headless > 0 ? window / headless : 0;
    state.counters["vs_plain"] = plain > 0 ? window / plain : 0;
}
BENCHMARK(BM_LongConsentText)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
