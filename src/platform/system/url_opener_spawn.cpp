/*
 * Starts a program with the current environment and returns its pid, which the caller must wait
 * for.
 */
#include "platform/system/url_opener.h"

#include <spawn.h>

extern char** environ;

namespace stage {

pid_t UrlOpener::spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once `owned` is complete, as adding strings could move them.
    for (auto& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

}  // namespace stage
