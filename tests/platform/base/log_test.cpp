/*
 * Checks where log lines go: to the installed sink, or to standard error when there is none. The
 * fixture swaps in a sink that collects lines, and the stream is expected to cut its text into
 * lines before handing them on.
 */
#include "platform/base/log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old sink is kept for TearDown to put back, since this lambda points into the fixture
        // and must not outlive it.
        previous_ = stage::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override { stage::setLogSink(std::move(previous_)); }

    std::vector<std::string> lines_;
    stage::LogSink previous_;
};

TEST_F(LogTest, EveryLineReachesTheInstalledSink) {
    stage::logLine("velmora: one");
    stage::logLine("");
    EXPECT_EQ(lines_, (std::vector<std::string>{"velmora: one", ""}));
}

TEST_F(LogTest, TheStreamHandsOnEachFinishedLine) {
    stage::logStream() << "velmora: a " << 1 << "\nsecond";
    // "second" has no newline yet, so it stays buffered beyond its statement and the next
    // logStream() completes it.
    EXPECT_EQ(lines_, std::vector<std::string>{"velmora: a 1"});
    stage::logStream() << " line\n";
    EXPECT_EQ(lines_, (std::vector<std::string>{"velmora: a 1", "second line"}));
}

TEST(LogDefaultTest, WithoutASinkLinesGoToStandardError) {
    stage::LogSink previous = stage::setLogSink({});
    testing::internal::CaptureStderr();
    stage::logLine("velmora: told");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora: told\n");
    stage::setLogSink(std::move(previous));
}

}  // namespace
