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
// to the system's opener program.
class UrlOpener {
  public:
    // Starts a program with the given arguments; false when it could not start.
    using Launcher =
        std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

    static constexpr const char* kDefaultProgram = "xdg-open";

    UrlOpener(const Backend& backend, Journal& journal);

    // Records the URL and, off the headless backend, launches the opener with
    // the URL as its one argument. False when the opener could not start.
    bool openURL(const std::string& url);

    void setProgram(std::string program) { program_ = std::move(program); }
    const std::string& program() const { return program_; }
    // Replaces the real launch (tests).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // The launch every opener starts with, for a host that has no opener
    // program (the browser opens a tab instead).
    static void setDefaultLauncher(Launcher launcher);

    // Runs `program` (looked up on PATH) with `args`, each one argument, no
    // shell in between. The child's pid, or -1 when it could not start.
    static pid_t spawn(const std::string& program, const std::vector<std::string>& args);
    // spawn(), with the child reaped in the background so it leaves no zombie.
    static bool launchDetached(const std::string& program, const std::vector<std::string>& args);

  private:
    const Backend& backend_;
    Journal& journal_;
    std::string program_ = kDefaultProgram;
    Launcher launcher_;
};

// The platform's opener for the running application.
bool openURL(const std::string& url);

}  // namespace stage
