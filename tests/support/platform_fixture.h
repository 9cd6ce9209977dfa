/*
 * Gives each test a new platform of 480 by 800 with a scene already running, its files in a
 * temporary folder of its own. Time moves on when the test calls frames(), in steps of kFrame.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "support/temp_dir.h"

// A headless platform with one running scene, for framework tests.
class PlatformFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.025f;

    void SetUp() override {
        platform_ = std::make_unique<stage::Platform>(
            std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
            stage::PlatformOptions{VELMORA_FIXTURE_DIR, dir_.path(), 1000});
        auto scene = stage::Scene::create();
        // Taken before the move below empties the pointer. scene_ owns nothing, so it is good only
        // while the scene lives.
        scene_ = scene.get();
        platform_->director().runWithScene(std::move(scene));
    }
    // Ends the platform while dir_, the folder it was given, still exists.
    void TearDown() override { platform_.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform_->step(kFrame);
        }
    }
    stage::Platform& platform() { return *platform_; }

    TempDir dir_;
    std::unique_ptr<stage::Platform> platform_;
    stage::Scene* scene_ = nullptr;
};
