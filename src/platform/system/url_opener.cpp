#include "platform/system/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/platform.h"
#include "platform/system/journal.h"

extern char** environ;

namespace stage {

namespace {

UrlOpener::Launcher& defaultLauncher() {
    static UrlOpener::Launcher launcher = &UrlOpener::launchDetached;
    return launcher;
}

}  // namespace

UrlOpener::UrlOpener(const Backend& backend, Journal& journal)
    : backend_(backend), journal_(journal), launcher_(defaultLauncher()) {}

void UrlOpener::setDefaultLauncher(Launcher launcher) {
    defaultLauncher() = std::move(launcher);
}

bool UrlOpener::openURL(const std::string& url) {
    journal_.urls.push_back(url);
    if (std::strcmp(backend_.name(), "headless") == 0) {
        return true;
    }
    return launcher_ && launcher_(program_, {url});
}

pid_t UrlOpener::spawn(const std::string& program, const std::vector<std::string>& args) {
#ifdef __EMSCRIPTEN__
    // The browser starts no programs: its host opens pages as tabs instead.
    (void)program;
    (void)args;
    return -1;
#else
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
#endif
}

bool UrlOpener::launchDetached(const std::string& program, const std::vector<std::string>& args) {
    pid_t pid = spawn(program, args);
    if (pid < 0) {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool openURL(const std::string& url) {
    auto& platform = Platform::get();
    return UrlOpener(platform.backend(), platform.journal()).openURL(url);
}

}  // namespace stage
