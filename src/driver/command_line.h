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
    bool help = false;

    // False with a one-line `error` when an argument is wrong.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string usage();
    // $XDG_DATA_HOME/velmora/ or ~/.local/share/velmora/
    static std::string defaultDataDir();
};
