// The learner's record driven from outside, for tests/probe/record_faults.py:
//   record_writer RECORD record FIRST   records events without end; prints
//                                       "ok N" once event N is stored, "fail N" when not
//   record_writer RECORD count          opens the record as the app does; prints
//                                       "events N writable 0|1"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "record/learning_record.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: record_writer RECORD record FIRST | RECORD count\n");
        return 2;
    }
    const std::string path = argv[1];
    if (std::strcmp(argv[2], "count") == 0) {
        LearningRecord record(path);
        std::printf("events %d writable %d\n", record.eventCount(), record.isWritable() ? 1 : 0);
        return 0;
    }
    if (std::strcmp(argv[2], "record") != 0 || argc < 4) {
        return 2;
    }
    LearningRecord::Options options;
    options.retryLockWaitMs = 5;
    LearningRecord record(path, options);
    for (int n = std::atoi(argv[3]);;) {
        const PoemRef poem{Collection::Anthology, 1 + n % 320};
        if (record.record(poem, Collection::Anthology, EventKind::Heard, 0, 20000 + n / 50)) {
            ++n;
            std::printf("ok %d\n", n);
        } else {
            std::printf("fail %d\n", n + 1);
            usleep(2000);
        }
        std::fflush(stdout);
    }
}
