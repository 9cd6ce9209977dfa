#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "record/learning_record.h"
#include "support/temp_dir.h"

namespace {

constexpr int kKills = 200;

// The child records events without end and, after each returned, writes its
// running count to `out`. It never returns.
[[noreturn]] void recordForever(const std::string& path, int out, int first) {
    LearningRecord record(path);
    for (int n = first;; ++n) {
        const PoemRef poem{Collection::Anthology, 1 + n % 320};
        if (!record.record(poem, Collection::Anthology, EventKind::Heard, 0, 20000 + n / 50)) {
            _exit(3);
        }
        const int32_t done = n + 1;
        if (write(out, &done, sizeof done) != sizeof done) {
            _exit(4);
        }
    }
}

// Kill -9 at random moments while recording: every event the writer saw
// committed is there when the record opens again, and it opens as it is.
TEST(RecordKillTest, EveryFinishedEventSurvivesKillNine) {
    TempDir dir;
    const std::string path = dir.file(LearningRecord::kFileName);
    std::mt19937 random(20);
    int committed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            recordForever(path, pipeEnds[1], committed);
        }
        close(pipeEnds[1]);
        // Kill after a random number of events, mostly in the middle of the next.
        const int target = committed + int(random() % 12);
        int32_t seen = committed;
        while (seen < target + 1 && read(pipeEnds[0], &seen, sizeof seen) == sizeof seen) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Counts written before the kill and not yet read.
        int32_t more = 0;
        while (read(pipeEnds[0], &more, sizeof more) == sizeof more) {
            seen = more;
        }
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own: " << status;

        ::testing::internal::CaptureStderr();
        LearningRecord record(path);
        ASSERT_EQ(::testing::internal::GetCapturedStderr(), "") << "kill " << kill;
        const int found = record.eventCount();
        ASSERT_GE(found, seen) << "kill " << kill << ": a finished event was lost";
        ASSERT_LE(found, seen + 1) << "kill " << kill << ": at most the one in flight";
        committed = found;
    }
    EXPECT_GT(committed, kKills);
}

}  // namespace
