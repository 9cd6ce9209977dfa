#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

class AppSession;

// Runs a script of driver commands, one per line, against a session.
class ScriptRunner {
  public:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<double> numbers;
        std::string text;  // the rest of the line (type, tapnode, focus, dump, shot)
    };

    // Upper bounds, so no line of a script runs for hours; beyond them a line is malformed.
    static constexpr double kMaxWaitSeconds = 3600;  // virtual seconds of one `wait`
    static constexpr int kMaxErase = 10000;          // backspaces of one `erase`
    static constexpr size_t kMaxTypeBytes = 10000;   // bytes typed by one `type`

    // Parses a whole script. On failure `error` holds "script:LINE: message".
    [[nodiscard]] static bool parse(std::istream& in, std::vector<Command>& out,
                                    std::string& error);
    // One line: appends its command, if it has one, to `out`.
    static bool parseLine(const std::string& raw, int lineNo, std::vector<Command>& out,
                          std::string& error);

    explicit ScriptRunner(AppSession& session) : session_(session) {}
    // Boots the app, then runs the commands; stops early when the app ends.
    // Returns the process exit code: 0, or 2 with `error` set.
    int run(const std::vector<Command>& commands, std::string& error, std::ostream& notes);
    // The same, reading and running one line at a time: the commands before a
    // malformed line have run when it stops the script.
    int run(std::istream& in, std::string& error, std::ostream& notes);
    // Runs the commands on an app that is already running (the browser's page).
    int runBooted(const std::vector<Command>& commands, std::string& error, std::ostream& notes);

  private:
    [[nodiscard]] bool execute(const Command& c, std::string& error, std::ostream& notes);
    AppSession& session_;
};
