#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Backend;
struct Journal;

// Shows a web page in the system's browser. Every page asked for is written
// to the journal; the headless backend stops there, the others hand the URL
// to the system's opener program and watch it to its end: an opener that
// starts but finds no browser ("xdg-open" exits non-zero) failed too.
class UrlOpener {
  public:
    // Starts a program with the given arguments; false when it could not start.
    using Launcher =
        std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    // Told whether the page could be shown, on the main thread.
    using Done = std::function<void(bool opened)>;

    static constexpr const char* kDefaultProgram = "xdg-open";

    UrlOpener(const Backend& backend, Journal& journal);
    // Openers still running are left to end on their own (and reaped).
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Records the URL and, off the headless backend, launches the opener with
    // the URL as its one argument. False when the opener could not start.
    bool openURL(const std::string& url);
    // As above; `done` hears the outcome: at once when the opener could not
    // start (or on the headless backend, true), else from poll() after the
    // opener ended (true for exit status 0).
    void openURL(const std::string& url, Done done);

    // Main thread, once a frame: reports the openers that have ended.
    void poll();
    // Waits, at most `seconds` of real time, until every watched opener has ended (tests).
    bool waitForOpeners(double seconds);

    void setProgram(std::string program) { program_ = std::move(program); }
    const std::string& program() const { return program_; }
    // Replaces the real launch (tests); its result is the outcome.
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // The launch every opener starts with, for a host that has no opener
    // program (the browser opens a tab instead); none: spawn and watch.
    static void setDefaultLauncher(Launcher launcher);

    // Runs `program` (looked up on PATH) with `args`, each one argument, no
    // shell in between. The child's pid, or -1 when it could not start.
    static pid_t spawn(const std::string& program, const std::vector<std::string>& args);
    // spawn(), with the child reaped in the background so it leaves no zombie.
    static bool launchDetached(const std::string& program, const std::vector<std::string>& args);

  private:
    struct Watched {
        pid_t pid;
        Done done;
        bool ended = false;
        bool opened = false;
    };
    bool start(const std::string& url, Done& done);
    static void reap(Watched& w);

    const Backend& backend_;
    Journal& journal_;
    std::string program_ = kDefaultProgram;
    Launcher launcher_;  // none: spawn and watch
    std::vector<Watched> watched_;
};

// Through the running platform's opener. False when the page could not be shown.
bool openURL(const std::string& url);
// Through the running platform's opener, the outcome told to `done` (see UrlOpener).
void openURL(const std::string& url, UrlOpener::Done done);

}  // namespace stage
