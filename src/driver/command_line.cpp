/*
 * Turns the program's arguments into the fields of a CommandLine. parse walks the list once, lets
 * an option that needs a value take the argument after it, and stops at the first mistake with a
 * message in `error`. Fields set before the mistake keep their new values, so `out` is complete
 * only when parse returns true.
 */
#include "driver/command_line.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Both sides must lie in 16 to 16384. A second x, as in 1x2x3, ends up in the height part and
// fails the digit check there. `w` may already be written when the height is refused.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) {
        return false;
    }
    auto whole = [](const std::string& part, int& out) {
        // Five digits at most keep the number, 99999 at the largest, within what atoi can return.
        if (part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = std::atoi(part.c_str());
        return out >= 16 && out <= 16384;
    };
    return whole(s.substr(0, x), w) && whole(s.substr(x + 1), h);
}

}  // namespace

std::string CommandLine::usage() {
    return "usage: velmora [--resources DIR] [--data DIR] [--size WxH] [--headless] "
           "[--script FILE] [--clock EPOCH] [--offscreen]";
}

std::string CommandLine::defaultDataDir() {
    // An empty variable counts as unset. With neither variable set the path is relative:
    // ./.local/share/velmora/.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        return std::string(xdg) + "/velmora/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/velmora/";
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "velmora: " + a + " needs a value (" + usage() + ")";
                return false;
            }
            // Moving `i` on keeps the loop from reading the value as an option.
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--resources") {
            if (!value(out.resources))
                return false;
        } else if (a == "--data") {
            if (!value(out.data))
                return false;
        } else if (a == "--script") {
            if (!value(out.script))
                return false;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            if (!parseSize(v, out.width, out.height)) {
                error =
                    "velmora: --size wants WIDTHxHEIGHT in pixels, e.g. 480x800 (got '" + v + "')";
                return false;
            }
        } else if (a == "--clock") {
            if (!value(v))
                return false;
            char* end = nullptr;
            double c = std::strtod(v.c_str(), &end);
            // 12abc fails because `end` stops at the a. strtod also reads nan, which would pass
            // both range comparisons, hence isfinite.
            if (!end || *end != '\0' || !std::isfinite(c) || c < 0 || c > kLatestClock) {
                error = "velmora: --clock wants seconds since 1970 up to " +
                        std::to_string(int64_t(kLatestClock)) + ", e.g. 1767225600 (got '" + v +
                        "')";
                return false;
            }
            out.clock = c;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--offscreen") {
            out.offscreen = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else {
            error = "velmora: unknown option '" + a + "' (" + usage() + ")";
            return false;
        }
    }
    if (out.data.empty()) {
        out.data = defaultDataDir();
    }
    return true;
}
