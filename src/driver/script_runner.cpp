/*
 * Reads a line-based script and carries out its commands on an AppSession. parseLine checks a line
 * against the grammar table and fills a Command; execute then picks the session call by the
 * command's name. A script can be parsed whole and run afterwards, or read and run line by line
 * from a stream. Either way an error message carries the script's line number, counted from 1.
 */
#include "driver/script_runner.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "driver/app_session.h"

namespace {

enum class Args { None, Number, TwoNumbers, Text };

// Negative percentages and those over 100 pass, so a touch may lie outside the window; this bound
// just keeps them within reason.
constexpr double kFarthestPercent = 1e6;

// The table decides which names parse. A new command needs a row here and a branch in execute:
// with the row alone it would parse, do nothing and report success.
const std::map<std::string, Args>& grammar() {
    static const std::map<std::string, Args> g = {
        {"wait", Args::Number},     {"tap", Args::TwoNumbers},  {"down", Args::TwoNumbers},
        {"move", Args::TwoNumbers}, {"up", Args::TwoNumbers},   {"tapnode", Args::Text},
        {"key", Args::Number},      {"type", Args::Text},       {"erase", Args::Number},
        {"focus", Args::Text},      {"background", Args::None}, {"foreground", Args::None},
        {"dump", Args::Text},       {"shot", Args::Text},
    };
    return g;
}

// Takes one word and wants all of it to be a number: 1e3 passes, 12abc fails. nan, inf and values
// too large for a double are refused by isfinite.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A '#' after white space ends the line's arguments; `type` keeps the rest of
// its line as typed text, '#' included.
std::string stripComment(const std::string& line) {
    // Starts at 1 because each test looks at the character before. "tap 50 50 # middle" becomes
    // "tap 50 50 ", while "tapnode Item#2" stays whole.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) {
        s.pop_back();
    }
    return s;
}

}  // namespace

bool ScriptRunner::parse(std::istream& in, std::vector<Command>& out, std::string& error) {
    std::string raw;
    int lineNo = 0;
    // Blank and comment lines are counted too, so the number matches an editor's. Commands from
    // the lines before a bad one stay in `out`.
    while (std::getline(in, raw)) {
        if (!parseLine(raw, ++lineNo, out, error)) {
            return false;
        }
    }
    return true;
}

bool ScriptRunner::parseLine(const std::string& given, int lineNo, std::vector<Command>& out,
                             std::string& error) {
    // An editor's byte-order mark is no part of the first command.
    const std::string_view bom = "\xEF\xBB\xBF";
    const std::string raw =
        lineNo == 1 && std::string_view(given).starts_with(bom) ? given.substr(bom.size()) : given;
    if (raw.find('\0') != std::string::npos) {
        // Text after a NUL would be read by no one and run unseen.
        error = "script:" + std::to_string(lineNo) + ": the line holds a NUL byte";
        return false;
    }
    // `line` is the trimmed copy used for the name and most arguments; `raw` keeps its trailing
    // blanks for `type`.
    std::string line = trimRight(raw);
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
        return true;
    }
    line = line.substr(start);
    size_t space = line.find_first_of(" \t");
    Command c;
    c.line = lineNo;
    c.name = line.substr(0, space);
    if (c.name != "type") {
        line = trimRight(stripComment(line));
        // Searched again because the cut may have removed the blank: "background # pause" is now
        // just "background", and the old position would lie past its end.
        space = line.find_first_of(" \t");
    }
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    auto fail = [&](const std::string& msg) {
        error = "script:" + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    auto it = grammar().find(c.name);
    if (it == grammar().end()) {
        return fail("unknown command '" + c.name + "'");
    }
    std::istringstream args(rest);
    double n = 0;
    switch (it->second) {
        case Args::None:
            if (rest.find_first_not_of(" \t") != std::string::npos) {
                return fail(c.name + " takes no argument");
            }
            break;
        case Args::Number:
            // Skipping white space and then testing for the end refuses a second word, as in "wait
            // 2 3".
            if (!readNumber(args, n) || (args >> std::ws, !args.eof())) {
                return fail(c.name + " wants one number");
            }
            // `wait` may take a fraction such as 0.5; a key code or a count of backspaces may not,
            // since execute casts it to int.
            if (n < 0 || ((c.name == "key" || c.name == "erase") && n != std::floor(n))) {
                return fail(c.name + " wants a " +
                            (c.name == "wait" ? "non-negative number" : "whole number"));
            }
            if (c.name == "wait" && n > kMaxWaitSeconds) {
                return fail("wait wants at most " + std::to_string(int(kMaxWaitSeconds)) +
                            " seconds");
            }
            if (c.name == "erase" && n > kMaxErase) {
                return fail("erase wants at most " + std::to_string(kMaxErase));
            }
            // Beyond this the cast to a key code would overflow.
            if (n > double(INT_MAX)) {
                return fail(c.name + " wants at most " + std::to_string(INT_MAX));
            }
            c.numbers.push_back(n);
            break;
        case Args::TwoNumbers: {
            double x = 0, y = 0;
            if (!readNumber(args, x) || !readNumber(args, y) || (args >> std::ws, !args.eof()) ||
                std::fabs(x) > kFarthestPercent || std::fabs(y) > kFarthestPercent) {
                return fail(c.name + " wants two numbers: X and Y in percent of the window");
            }
            c.numbers = {x, y};
            break;
        }
        case Args::Text:
            if (c.name == "type") {
                // Cut from `raw` by position: for "  type a b " the text starts at 2 + 4 + 1 = 7
                // and is "a b ", with its trailing space. Just one separator is dropped, so
                // further leading spaces are typed. "type" followed by blanks alone has lost them
                // in `line`, so it gives an empty text.
                c.text = space == std::string::npos
                             ? ""
                             : raw.substr(raw.find_first_not_of(" \t") + c.name.size() + 1);
                // Scripts with CRLF line ends leave a '\r' here, which would otherwise be typed.
                while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == '\n')) {
                    c.text.pop_back();
                }
                if (c.text.size() > kMaxTypeBytes) {
                    return fail("type takes at most " + std::to_string(kMaxTypeBytes) + " bytes");
                }
            } else {
                c.text = rest;
                // Blanks before the name go, those inside it stay: "tapnode   Start game" looks
                // for "Start game".
                size_t s = c.text.find_first_not_of(" \t");
                c.text = s == std::string::npos ? "" : c.text.substr(s);
                if (c.text.empty()) {
                    return fail(c.name + " wants " +
                                (c.name == "dump" || c.name == "shot" ? "a file name" : "a name"));
                }
            }
            break;
    }
    // Reached after every check has passed, so a refused line adds nothing.
    out.push_back(std::move(c));
    return true;
}

int ScriptRunner::run(std::istream& in, std::string& error, std::ostream& notes) {
    session_.boot();
    std::string raw;
    int lineNo = 0;
    std::vector<Command> line;
    // Line by line, so a driver feeding stdin sees each command's effect before it sends the next.
    while (!session_.ended() && std::getline(in, raw)) {
        line.clear();
        if (!parseLine(raw, ++lineNo, line, error)) {
            return 2;
        }
        if (!line.empty() && !execute(line.front(), error, notes)) {
            return 2;
        }
    }
    // The loop stops in the same way at the end of the input and on a read error; bad() tells the
    // two apart.
    if (in.bad()) {
        error = "script:" + std::to_string(lineNo + 1) + ": the script cannot be read";
        return 2;
    }
    return 0;
}

int ScriptRunner::run(const std::vector<Command>& commands, std::string& error,
                      std::ostream& notes) {
    session_.boot();
    return runBooted(commands, error, notes);
}

int ScriptRunner::runBooted(const std::vector<Command>& commands, std::string& error,
                            std::ostream& notes) {
    for (const auto& c : commands) {
        // Asked before each command, since the one before may have ended the app. The rest are
        // then skipped and the result is still 0.
        if (session_.ended()) {
            break;
        }
        if (!execute(c, error, notes)) {
            return 2;
        }
    }
    return 0;
}

bool ScriptRunner::execute(const Command& c, std::string& error, std::ostream& notes) {
    auto fail = [&](const std::string& msg) {
        error = "script:" + std::to_string(c.line) + ": " + msg;
        return false;
    };
    // Indexed below without a size check: parseLine gives one number or two as the grammar
    // demands. A Command built by hand must fill the same fields.
    const auto& n = c.numbers;
    if (c.name == "wait") {
        session_.wait(n[0]);
    } else if (c.name == "tap") {
        session_.tap(float(n[0]), float(n[1]));
    } else if (c.name == "down") {
        session_.down(float(n[0]), float(n[1]));
    } else if (c.name == "move") {
        session_.move(float(n[0]), float(n[1]));
    } else if (c.name == "up") {
        session_.up(float(n[0]), float(n[1]));
    } else if (c.name == "tapnode") {
        if (!session_.tapNode(c.text)) {
            return fail("no touchable node shows '" + c.text + "'");
        }
    } else if (c.name == "key") {
        session_.key(int(n[0]));
    } else if (c.name == "type") {
        if (!session_.type(c.text)) {
            return fail("no edit box has the focus");
        }
    } else if (c.name == "erase") {
        if (!session_.erase(int(n[0]))) {
            return fail("no edit box has the focus");
        }
    } else if (c.name == "focus") {
        switch (session_.focusBox(c.text)) {
            case AppSession::Focus::Focused:
                break;
            case AppSession::Focus::NoMatch:
                return fail("no edit box matches '" + c.text + "'");
            case AppSession::Focus::Disabled:
                return fail("the edit box '" + c.text + "' is disabled");
            case AppSession::Focus::Hidden:
                return fail("the edit box '" + c.text + "' is hidden");
        }
    } else if (c.name == "background") {
        session_.background();
    } else if (c.name == "foreground") {
        session_.foreground();
    } else if (c.name == "dump") {
        std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
        out << session_.dump();
        // One test covers a file that did not open and a write that failed, because a stream keeps
        // its error state. Without the flush, buffered text could fail later, unseen.
        if (!out.flush()) {
            return fail("cannot write '" + c.text + "'");
        }
    } else if (c.name == "shot") {
        std::string why;
        if (!session_.shot(c.text, why)) {
            // A shot that can't be taken is a note, not an error, so the script goes on.
            notes << "script:" << c.line << ": shot skipped: " << why << "\n";
        }
    }
    return true;
}
