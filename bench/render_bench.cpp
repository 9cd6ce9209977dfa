// One frame on the window backend's software renderer, offscreen: the
// actions move on and the whole scene is drawn and shown. "budget" is the
// share of the 25 ms frame interval one frame takes on average, "worst_ms"
// the slowest frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "anthology/anthology_queries.h"
#include "anthology/game120_search_sence.h"
#include "driver/app_session.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/base/utf8.h"
#include "platform/platform.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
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

// A resource folder like `from` but for the UI text `key`, which is `text`:
// the other entries link to the originals. Empty when `from` has no such text.
std::string resourcesWithText(const std::string& from, const std::string& key,
                              const std::string& text) {
    std::ifstream in(from + "/strings.plist", std::ios::binary);
    std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = plist.find("<key>" + key + "</key>");
    const size_t open = plist.find("<string>", at);
    const size_t close = plist.find("</string>", open);
    if (at == std::string::npos || open == std::string::npos || close == std::string::npos) {
        return {};
    }
    const size_t start = open + std::strlen("<string>");
    plist.replace(start, close - start, text);
    std::string dir = scratchDir();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        if (entry.path().filename() != "strings.plist") {
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            dir + entry.path().filename().string(), ec);
        }
    }
    std::ofstream(dir + "strings.plist", std::ios::binary) << plist;
    return dir;
}

// The whole app from start to the consent dialog (up within the first
// second) and on to the end of that second, read from `res`; the seconds it
// took. A short run keeps what both texts cost alike from hiding what differs.
double consentRun(std::unique_ptr<stage::Backend> backend, const std::string& res) {
    std::string data = scratchDir();
    auto t0 = Clock::now();
    {
        AppSession session(std::move(backend), stage::PlatformOptions{res, data, 1767225600});
        session.boot();
        session.wait(1);
    }
    double took = secondsSince(t0);
    std::filesystem::remove_all(data);
    return took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The value a fraction `q` of the way through the sorted values (nearest rank).
double quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// A consent dialog text range(0) characters long, as a damaged strings.plist
// could make it: its body (a fixed box the font shrinks to fit) when
// range(1) is 0, its title (one line, as wide as the text) when 1. Each
// backend runs with it and with the usual text, all in this run.
// "extra_vs_headless": what the long text adds to the window backend's run,
// over the headless backend's whole run with it, beside the quartiles of the
// iterations' own ratios, its spread. The goal is at most 2; the label says
// met or missed only where the whole spread lies on one side of it. Peak
// memory is a whole process's, so it is
// measured on the app itself (/usr/bin/time), not here.
void BM_LongConsentText(benchmark::State& state) {
    const std::string usual = resources();
    const std::string longer =
        resourcesWithText(usual, state.range(1) ? "yszc_yyxy_title" : "yszc_yyxy_content",
                          verses(size_t(state.range(0))));
    if (longer.empty()) {
        state.SkipWithError("no consent text in the resources");
        return;
    }
    // Each run with the long text beside one with the usual text, so a
    // change in the machine's load falls on both; which goes first takes
    // turns (an even count of iterations), as the first of two runs is the
    // slower, and the extra is the difference of the two sets' medians.
    std::vector<double> window, windowUsual, headless, headlessUsual;
    for (auto _ : state) {
        double seconds[2][2] = {};  // [window, headless][long, usual]
        const int first = int(window.size() % 2);
        // One window backend at a time: SDL has one video subsystem.
        for (int i : {first, 1 - first}) {
            auto sdl = offscreen(480, 800, state);
            if (!sdl) {
                return;
            }
            seconds[0][i] = consentRun(std::move(sdl), i == 0 ? longer : usual);
        }
        for (int i : {first, 1 - first}) {
            seconds[1][i] =
                consentRun(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                           i == 0 ? longer : usual);
        }
        window.push_back(seconds[0][0]);
        windowUsual.push_back(seconds[0][1]);
        headless.push_back(seconds[1][0]);
        headlessUsual.push_back(seconds[1][1]);
    }
    std::filesystem::remove_all(longer);
    // Medians: one slow run on a busy machine does not decide the figure.
    const double extra = median(window) - median(windowUsual), hl = median(headless);
    const double ratio = hl > 0 ? extra / hl : 0;
    state.counters["window_ms"] = median(window) * 1000;
    state.counters["window_usual_ms"] = median(windowUsual) * 1000;
    state.counters["window_extra_ms"] = extra * 1000;
    state.counters["headless_ms"] = hl * 1000;
    state.counters["headless_extra_ms"] = (hl - median(headlessUsual)) * 1000;
    state.counters["extra_vs_headless"] = ratio;
    std::vector<double> ratios;
    for (size_t i = 0; i < window.size(); ++i) {
        ratios.push_back(headless[i] > 0 ? (window[i] - windowUsual[i]) / headless[i] : 0);
    }
    const double low = quantile(ratios, 0.25), high = quantile(ratios, 0.75);
    state.counters["extra_vs_headless_q1"] = low;
    state.counters["extra_vs_headless_q3"] = high;
    state.SetLabel(high <= 2 ? "goal met: window extra within 2x of headless, spread included"
                   : low > 2 ? "goal missed: window extra over 2x of headless, spread included"
                             : "goal open: 2x of headless lies inside the spread");
}
BENCHMARK(BM_LongConsentText)
    ->Args({100000, 0})
    ->Args({3000000, 0})
    ->Args({100000, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
