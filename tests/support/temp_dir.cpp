/*
 * Builds directory names from the process id and a counter shared by the whole process, trying the
 * next number until one can be created.
 */
#include "support/temp_dir.h"

#include <unistd.h>
#include <atomic>

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p =
            base / ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False for a name that already exists, so a leftover folder is passed over, not reused.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
