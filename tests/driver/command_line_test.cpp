/*
 * Checks how an argument list turns into a CommandLine, what message a refused list leaves behind,
 * and where the data folder lands by default. Every parse gets a new CommandLine and error string,
 * so no case can pass on values left by another. The last test works through the process
 * environment and takes its two variables in turn.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/command_line.h"

TEST(CommandLineTest, AcceptsEveryOption) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--resources", "/r", "--data", "/d", "--size", "720x1600",
                                    "--headless", "--script", "s.txt", "--clock", "1767225600"},
                                   cl, error))
        << error;
    EXPECT_EQ(cl.resources, "/r");
    EXPECT_EQ(cl.data, "/d");
    EXPECT_EQ(cl.width, 720);
    EXPECT_EQ(cl.height, 1600);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_DOUBLE_EQ(cl.clock, 1767225600);
}

TEST(CommandLineTest, RejectsBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The numbers are picked at the edges: 253402300800 is one more than the largest clock
    // accepted in the next test, and 480x800x2 starts with a usable size but has text left over.
    // An empty value, as for --resources, is refused with the same message as a missing one.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--size", "480"}, "--size wants"},
        {{"--size", "0x800"}, "--size wants"},
        {{"--size", "480x800x2"}, "--size wants"},
        {{"--size", "99999999999x1"}, "--size wants"},
        {{"--clock", "soon"}, "--clock wants"},
        {{"--clock", "-5"}, "--clock wants"},
        {{"--clock", "1e19"}, "--clock wants"},
        {{"--clock", "2e302"}, "--clock wants"},
        {{"--clock", "253402300800"}, "--clock wants"},
        {{"--script"}, "--script needs a value"},
        {{"--resources", ""}, "--resources needs a value"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, cl, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(CommandLineTest, ClockTakesTheWholeRangeItKeepsExactly) {
    for (const char* v : {"0", "1767225600", "1767225600.5", "253402300799"}) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::parse({"--clock", v}, cl, error)) << error;
        EXPECT_EQ(cl.clock, std::strtod(v, nullptr));
        // The cast to whole milliseconds must lose nothing but the fraction: 1767225600.5 gives
        // 1767225600500, well inside int64_t. A clock of 1e19 would give 1e22, which no int64_t
        // can hold.
        EXPECT_EQ(double(int64_t(cl.clock * 1000)), std::floor(cl.clock * 1000)) << v;
    }
}

TEST(CommandLineTest, DataFolderDefaultsToTheUsersShare) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-share", 1);
    EXPECT_EQ(CommandLine::defaultDataDir(), "/tmp/xdg-share/velmora/");
    // XDG_DATA_HOME has to go first, or the folder under HOME would not be reached.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(CommandLine::defaultDataDir(), "/home/someone/.local/share/velmora/");
}
