#pragma once

#include <string>
#include <vector>

// velmora [--resources DIR] [--data DIR] [--size WxH] [--headless] [--script FILE] [--clock EPOCH]
struct CommandLine {
    std::string resources;
    std::string data;
    int width = 480;
    int height = 800;
    bool headless = false;
    bool offscreen = false;
    std::string script;
    double clock = -1;  // negative: now
    // The last second of the year 9999: whole seconds and milliseconds up to
    // here are exact in a double and fit the 64-bit user id.
    static constexpr double kLatestClock = 253402300799;
    bool help = false;

    // False with a one-line `error` when an argument is wrong.
    [[nodiscard]] static bool parse(const std::vector<std::string>& args, CommandLine& out,
                                    std::string& error);
    static std::string usage();
    // $XDG_DATA_HOME/velmora/ or ~/.local/share/velmora/
    static std::string defaultDataDir();
};
