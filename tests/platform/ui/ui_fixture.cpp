/*
 * Sets up a headless 480 x 800 platform with a running scene for the UI tests and gives them
 * pictures, touches and time. Touches go straight to the platform's event dispatcher, and time
 * passes only through frames.
 */
#include "platform/ui/ui_fixture.h"

#include <filesystem>
#include <fstream>

using stage::Vec2;

UiTest::UiTest() {
    std::filesystem::create_directories(dir_.file("res"));
    std::filesystem::create_directories(dir_.file("data"));
    platform_ = std::make_unique<stage::Platform>(
        std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
        stage::PlatformOptions{dir_.file("res"), dir_.file("data"), 0});
    auto scene = stage::Scene::create();
    // The raw pointer is taken before the move hands the scene to the director.
    scene_ = scene.get();
    platform_->director().runWithScene(std::move(scene));
    platform_->step(0.025);
}

UiTest::~UiTest() = default;

void UiTest::picture(const std::string& name, int width, int height) {
    // Just the PNG signature and the start of the IHDR chunk, up to width and height; no pixel
    // data follows.
    unsigned char h[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // Writes the highest byte first, as PNG requires: 300 becomes 0, 0, 1, 44.
    auto be32 = [&h](int at, int v) {
        for (int i = 0; i < 4; ++i) {
            h[at + i] = static_cast<unsigned char>(unsigned(v) >> (24 - 8 * i));
        }
    };
    be32(16, width);
    be32(20, height);
    std::ofstream(dir_.file("res/" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(h), sizeof h);
}

void UiTest::down(Vec2 p, int id) {
    platform_->events().touchBegan(scene_, id, p);
}
void UiTest::move(Vec2 p, int id) {
    platform_->events().touchMoved(id, p);
}
void UiTest::up(Vec2 p, int id) {
    platform_->events().touchEnded(id, p);
}

void UiTest::tap(Vec2 p) {
    down(p);
    frames(1);
    up(p);
    frames(1);
}

void UiTest::swipe(Vec2 from, Vec2 to, int steps) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        move(from + (to - from) * (float(i) / float(steps)));
    }
    // The lift follows the last move within the same frame, so the finger does not rest before it
    // leaves.
    up(to);
}

void UiTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform_->step(0.025);
    }
}
