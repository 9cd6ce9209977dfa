/*
 * Checks what the texture cache prints to stderr for pictures it cannot load. A temporary resource
 * folder is filled with broken files, a platform on the headless backend is built over it, and the
 * text captured around the loads is compared with the expected lines. The asynchronous load needs
 * two steps before its callback counts as due: a wait for pending loads, then one frame.
 */
#include "platform/media/texture_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// A picture that is there but cannot be read says so once; a missing one is
// a resource the folder lacks, told where the folder is checked.
TEST(TextureCacheTest, APictureThatCannotBeReadIsToldOnceInOneLine) {
    TempDir resources;
    TempDir data;
    std::ofstream(resources.file("torn.png")) << "\x89PNG but nothing after";
    // A single byte is no picture, so this load fails for root as well and the line count below
    // holds for either user.
    std::ofstream(resources.file("locked.png")) << "x";
    const bool canLock = geteuid() != 0;  // root reads any file
    if (canLock) {
        chmod(resources.file("locked.png").c_str(), 0);
    }
    stage::Platform platform(std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
                             stage::PlatformOptions{resources.path(), data.path(), 1000});
    auto& cache = platform.textures();

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(cache.addImage("torn.png")->empty());
    cache.addImage("torn.png");
    bool called = false;
    cache.addImageAsync("locked.png", [&](stage::Texture*) { called = true; });
    cache.waitForPendingLoads();
    platform.step(0.025f);
    cache.addImage("missing.png");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(called);
    EXPECT_NE(err.find("velmora: the picture 'torn.png' cannot be read (not a picture that can be "
                       "decoded); it is not shown\n"),
              std::string::npos)
        << err;
    if (canLock) {
        EXPECT_NE(err.find("'locked.png' cannot be read (Permission denied)"), std::string::npos)
            << err;
    }
    // Two requests for torn.png give one line, locked.png gives one and missing.png none: 1 + 0 +
    // 1 + 0 = 2.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(err.find("missing.png"), std::string::npos) << err;
}

}  // namespace
