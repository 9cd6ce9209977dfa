/*
 * Checks that opened pages are recorded in a Journal and, on a desktop backend, also handed to an
 * external program. Two tests replace the launcher with a lambda that stores its arguments, so no
 * browser starts; the spawn test runs a real child process and reads back what it received. The
 * last test covers joining a host and a path into the address of a privacy page.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "menu/privacy_pages.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/system/file_utils.h"
#include "platform/system/journal.h"
#include "platform/system/url_opener.h"
#include "support/temp_dir.h"

using namespace stage;

namespace {

// A backend that draws on a desktop: it must hand pages to the opener.
class DesktopLikeBackend : public HeadlessBackend {
  public:
    DesktopLikeBackend() : HeadlessBackend(Size(480, 800)) {}
    // The name is the one thing that differs from HeadlessBackend, so it is what makes UrlOpener
    // launch a program here.
    const char* name() const override { return "sdl"; }
};

struct Launch {
    std::string program;
    std::vector<std::string> args;
};

// Holds spaces, quotes, a semicolon and a command substitution, which a shell would split or run.
// If one did, touch would create a file named pwned, and the spawn test checks that none appears.
const char* const kAwkwardUrl = "https://example.org/a b;c&d?q='x' $(touch pwned) \"e\"";

}  // namespace

TEST(UrlOpenerTest, HeadlessRecordsEveryPageAndLaunchesNothing) {
    HeadlessBackend backend(Size(480, 800));
    Journal journal;
    UrlOpener opener(backend, journal);
    std::vector<Launch> launches;
    opener.setLauncher([&](const std::string& p, const std::vector<std::string>& a) {
        launches.push_back({p, a});
        return true;
    });
    EXPECT_TRUE(opener.openURL("https://example.org/one"));
    // Opening the same page again adds a second journal entry; duplicates are not merged.
    EXPECT_TRUE(opener.openURL("https://example.org/one"));
    EXPECT_EQ(journal.urls,
              (std::vector<std::string>{"https://example.org/one", "https://example.org/one"}));
    EXPECT_TRUE(launches.empty());
}

TEST(UrlOpenerTest, DesktopHandsTheUrlToTheOpenerAsOneArgument) {
    DesktopLikeBackend backend;
    Journal journal;
    UrlOpener opener(backend, journal);
    EXPECT_EQ(opener.program(), "xdg-open");
    std::vector<Launch> launches;
    // Captured by reference, so changing it later alters what the installed launcher returns.
    bool launchOk = true;
    opener.setLauncher([&](const std::string& p, const std::vector<std::string>& a) {
        launches.push_back({p, a});
        return launchOk;
    });
    EXPECT_TRUE(opener.openURL(kAwkwardUrl));
    launchOk = false;
    EXPECT_FALSE(opener.openURL("https://example.org/two")) << "a failed launch is reported";
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].program, "xdg-open");
    EXPECT_EQ(launches[0].args, std::vector<std::string>{kAwkwardUrl});
    EXPECT_EQ(journal.urls.size(), 2u) << "recorded whether or not the launch worked";
}

TEST(UrlOpenerTest, SpawnPassesEachArgumentWholeWithoutAShell) {
    TempDir dir;
    std::string script = dir.file("opener.sh");
    // The script writes its argument count and its first argument to a file named after itself
    // plus .out. A URL split at its spaces would give a count above 1.
    ASSERT_TRUE(
        FileUtils::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.out\"\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    pid_t pid = UrlOpener::spawn(script, {kAwkwardUrl});
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waiting for the child makes sure the output file is complete before it is read, and reaps
    // the process.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto out = FileUtils::readFile(script + ".out");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, std::string("1\n") + kAwkwardUrl + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));

    // A program that cannot be started is reported as -1 to the caller, not as a child that exits
    // with an error; launchDetached reports the same failure as false.
    EXPECT_EQ(UrlOpener::spawn(dir.file("no-such-program"), {"x"}), -1);
    EXPECT_FALSE(UrlOpener::launchDetached(dir.file("no-such-program"), {"x"}));
}

TEST(UrlOpenerTest, PrivacyPagesJoinTheHostAndThePathWithOneSlash) {
    struct Case {
        const char *base, *path, *url;
    };
    // Slashes at the join collapse to one however many either side brings, while a path within the
    // base, such as /sub, is kept. An empty base or a lone slash gives a relative URL with no
    // leading slash.
    const Case cases[] = {
        {"https://h.example", "/html/a.html", "https://h.example/html/a.html"},
        {"https://h.example/", "/html/a.html", "https://h.example/html/a.html"},
        {"https://h.example//", "html/a.html", "https://h.example/html/a.html"},
        {"https://h.example/sub", "/html/a.html", "https://h.example/sub/html/a.html"},
        // No host: the site's own copy, beside the page.
        {"", "/html/a.html", "html/a.html"},
        {"/", "//html/a.html", "html/a.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(privacyPageUrl(c.base, c.path), c.url);
    }
    EXPECT_EQ(privacyHostBase(), VELMORA_PRIVACY_BASE_URL);
}
