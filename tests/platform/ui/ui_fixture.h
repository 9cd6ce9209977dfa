#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/scratch_dir.h"

// A headless platform with a running, empty scene, pictures of known sizes
// and helpers that drive touches and frames.
class UiTest : public ::testing::Test {
  protected:
    UiTest();
    ~UiTest() override;

    // Writes a PNG header of the given size into the resource folder.
    void picture(const std::string& name, int width, int height);

    void down(stage::Vec2 p, int id = 1);
    void move(stage::Vec2 p, int id = 1);
    void up(stage::Vec2 p, int id = 1);
    // Down, then up at the same point one frame later.
    void tap(stage::Vec2 p);
    // Down at `from`, `steps` moves (a frame each) to `to`, up there.
    void swipe(stage::Vec2 from, stage::Vec2 to, int steps = 5);
    void frames(int n);

    stage::Platform& platform() { return *platform_; }

    ScratchDir dir_;
    std::unique_ptr<stage::Platform> platform_;
    stage::Scene* scene_ = nullptr;
};
