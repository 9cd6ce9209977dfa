/*
 * Records each requested URL, starts an opener for it and reports the outcome. A spawned child
 * goes on the watch list with its callback; poll() later collects its exit status without
 * blocking, removes it and runs the callback. The other paths know their result at once and skip
 * the list. Children that outlive the object, or were launched detached, are waited for by a
 * background thread.
 */
#include "platform/system/url_opener.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/platform.h"
#include "platform/system/journal.h"

namespace stage {

namespace {

// A function-local static exists from its first use, whatever the initialization order. Each
// opener copies it when constructed, so a later change reaches new openers only.
UrlOpener::Launcher& defaultLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

}  // namespace

UrlOpener::UrlOpener(const Backend& backend, Journal& journal)
    : backend_(backend), journal_(journal), launcher_(defaultLauncher()) {}

void UrlOpener::setDefaultLauncher(Launcher launcher) {
    defaultLauncher() = std::move(launcher);
}

namespace {
// The thread holds just the pid, by value, so it may outlive the UrlOpener. waitpid blocks until
// the child ends and is retried when a signal interrupts it.
void reapInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

// Children that have already ended are collected here; a thread is needed just for those still
// running. Callbacks not yet reported are dropped.
UrlOpener::~UrlOpener() {
    for (Watched& w : watched_) {
        reap(w);
        if (!w.ended) {
            reapInBackground(w.pid);
        }
    }
}

bool UrlOpener::openURL(const std::string& url) {
    Done none;
    return start(url, none);
}

void UrlOpener::openURL(const std::string& url, Done done) {
    start(url, done);
}

bool UrlOpener::start(const std::string& url, Done& done) {
    journal_.urls.push_back(url);
    bool started = true;
    if (std::strcmp(backend_.name(), "headless") != 0) {
        if (launcher_) {
            started = launcher_(program_, {url});
        } else {
            pid_t pid = spawn(program_, {url});
            started = pid > 0;
            if (started) {
                // Watched even without `done`, so that it leaves no zombie.
                watched_.push_back({pid, std::move(done)});
                return true;
            }
        }
    }
    // Reached on the headless backend, with a launcher, or after a failed spawn; `done` has not
    // been moved away on these paths.
    if (done) {
        done(started);
    }
    return started;
}

// WNOHANG makes waitpid return 0 while the child runs, leaving the entry unchanged. Once
// collected, a pid must not be waited for again, since the system may reuse it; hence the early
// return.
void UrlOpener::reap(Watched& w) {
    if (w.ended) {
        return;
    }
    int status = 0;
    pid_t r = waitpid(w.pid, &status, WNOHANG);
    if (r == w.pid) {
        w.ended = true;
        // Exit status 3 or death by a signal both count as not opened.
        w.opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else if (r < 0 && errno != EINTR) {
        // The child can no longer be waited for, so its outcome is unknown and `opened` stays
        // false.
        w.ended = true;
    }
}

void UrlOpener::poll() {
    std::vector<std::pair<Done, bool>> ended;
    for (auto it = watched_.begin(); it != watched_.end();) {
        reap(*it);
        if (!it->ended) {
            ++it;
            continue;
        }
        if (it->done) {
            ended.emplace_back(std::move(it->done), it->opened);
        }
        it = watched_.erase(it);
    }
    // After the list is settled: a report may open another page.
    for (auto& [done, opened] : ended) {
        done(opened);
    }
}

// Collects exit statuses but leaves the entries listed, so the callbacks still run from the next
// poll(). With 0 seconds it checks once and returns.
bool UrlOpener::waitForOpeners(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        bool running = false;
        for (Watched& w : watched_) {
            reap(w);
            running = running || !w.ended;
        }
        if (!running) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool UrlOpener::launchDetached(const std::string& program, const std::vector<std::string>& args) {
    pid_t pid = spawn(program, args);
    if (pid < 0) {
        return false;
    }
    reapInBackground(pid);
    return true;
}

bool openURL(const std::string& url) {
    return Platform::get().urlOpener().openURL(url);
}

void openURL(const std::string& url, UrlOpener::Done done) {
    Platform::get().urlOpener().openURL(url, std::move(done));
}

}  // namespace stage
