/*
 * Tests scripts in two stages: parsing text into commands or an error that names the line, and
 * running them against a headless session. ScriptRunTest::run parses the whole script before
 * anything runs, while the LineFeed test hands the runner a stream, so reading and running
 * alternate. Outcomes are read from the error string, the return code, the dump files and the live
 * session.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "driver/node_query.h"
#include "driver/script_runner.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/ui/edit_box.h"
#include "support/app_fixture.h"

TEST(ScriptParseTest, MalformedLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nfly 3\n", "script:2: unknown command 'fly'"},
        {"# comment\n\nwait\n", "script:3: wait wants one number"},
        {"wait -1\n", "script:1: wait wants a non-negative number"},
        {"tap 50\n", "script:1: tap wants two numbers"},
        {"tap 50 x\n", "script:1: tap wants two numbers"},
        {"key 6.5\n", "script:1: key wants a whole number"},
        {"dump\n", "script:1: dump wants a file name"},
        {"background now\n", "script:1: background takes no argument"},
        {"wait 1e999\n", "script:1: wait wants one number"},
        {"wait 1e300\n", "script:1: wait wants at most 3600 seconds"},
        {"wait 1000000000\n", "script:1: wait wants at most 3600 seconds"},
        {"wait 3600.5\n", "script:1: wait wants at most 3600 seconds"},
        {"key 1e10\n", "script:1: key wants at most 2147483647"},
        {"erase 3e9\n", "script:1: erase wants at most 10000"},
        {"erase 10001\n", "script:1: erase wants at most 10000"},
        {"tap 1e300 50\n", "script:1: tap wants two numbers"},
        {"up 50 -1e300\n", "script:1: up wants two numbers"},
        {"wait 2 3 # two numbers\n", "script:1: wait wants one number"},
        {"foreground # back\nwait#1\n", "script:2: unknown command 'wait#1'"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_FALSE(ScriptRunner::parse(in, commands, error)) << c.script;
        // Searching backwards from position 0 can match only at the start, so the message may go
        // on after the expected text but must begin with it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ScriptParseTest, NulBytesAndOverlongTextsAreMalformedAByteOrderMarkIsSkipped) {
    struct Case {
        std::string script;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {std::string("wait 1\0junk\n", 12), "script:1: the line holds a NUL byte"},
        {std::string("wait 1\ntype a\0b\n", 17), "script:2: the line holds a NUL byte"},
        {std::string("# note\0\n", 9), "script:1: the line holds a NUL byte"},
        {"type " + std::string(10001, 'x') + "\n", "script:1: type takes at most 10000 bytes"},
        {"\xEF\xBB\xBFwait 1\n", ""},
        {"\xEF\xBB\xBF# a comment first\nwait 1\n", ""},
        {"wait 1\n\xEF\xBB\xBFwait 1\n", "script:2: unknown command '\xEF\xBB\xBFwait'"},
        {"wait 3600\nerase 10000\ntype " + std::string(10000, 'x') + "\n", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_EQ(ScriptRunner::parse(in, commands, error), c.error.empty()) << error;
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            EXPECT_FALSE(commands.empty());
            // No byte of the skipped mark may stick to the first command's name.
            EXPECT_EQ(commands.front().name.find('\xEF'), std::string::npos);
        }
    }
}

TEST(ScriptParseTest, TypeKeepsTheRestOfTheLine) {
    std::istringstream in("  type  你好 world &x=1  \r\nwait 0.5\n");
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::parse(in, commands, error)) << error;
    ASSERT_EQ(commands.size(), 2u);
    // Indentation before the command, one space after it and the carriage return are dropped. The
    // second space after "type" and the two at the end belong to the text.
    EXPECT_EQ(commands[0].text, " 你好 world &x=1  ");
    EXPECT_EQ(commands[1].numbers.at(0), 0.5);
}

TEST(ScriptParseTest, AHashAfterWhiteSpaceStartsAComment) {
    std::istringstream in(
        "wait 2 # let the menu settle\n"
        "tap 50 60\t# the start button\n"
        "background   #\n"
        "tapnode btn_start.png # start\n"
        "dump /tmp/a#b.json\n"
        "type a # b\n");
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::parse(in, commands, error)) << error;
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].numbers, std::vector<double>{2});
    EXPECT_EQ(commands[1].numbers, (std::vector<double>{50, 60}));
    EXPECT_EQ(commands[2].name, "background");
    EXPECT_EQ(commands[3].text, "btn_start.png");
    // No white space stands before this hash, so it stays in the file name. In the type line below
    // it does, but type keeps its line literally.
    EXPECT_EQ(commands[4].text, "/tmp/a#b.json");
    EXPECT_EQ(commands[5].text, "a # b");
}

class ScriptRunTest : public AppFixture {
  protected:
    // Returns 2 for a script that does not parse, the same code the runner gives for an error at
    // run time, and 0 when all went well. A parse error returns before stop(), so the session is
    // then left as it was. The runner's notes are thrown away.
    int run(const std::string& script, std::string& error) {
        std::istringstream in(script);
        std::vector<ScriptRunner::Command> commands;
        if (!ScriptRunner::parse(in, commands, error)) {
            return 2;
        }
        // make_unique builds the new session before the assignment lets go of an old one, so the
        // old one is stopped first.
        stop();
        auto backend = std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800));
        session_ = std::make_unique<AppSession>(
            std::move(backend), stage::PlatformOptions{fixtureDir(), data().path(), kEpoch});
        std::ostringstream notes;
        return ScriptRunner(*session_).run(commands, error, notes);
    }
};

namespace {
// Hands out one line per read, asking first whether it may: what a driver
// feeding stdin one command at a time looks like.
class LineFeed : public std::streambuf {
  public:
    LineFeed(std::vector<std::string> lines, std::function<void(size_t)> beforeLine)
        : lines_(std::move(lines)), beforeLine_(std::move(beforeLine)) {}

  protected:
    // The stream calls this whenever its buffer is used up, so a line is handed out only when the
    // reader wants more. The callback gets the zero-based index before the line becomes readable.
    int_type underflow() override {
        if (next_ >= lines_.size()) {
            return traits_type::eof();
        }
        beforeLine_(next_);
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

  private:
    std::vector<std::string> lines_;
    std::function<void(size_t)> beforeLine_;
    // The stream's read pointers point into this string, so it must outlive the call to underflow
    // and change only on the next refill.
    std::string current_;
    size_t next_ = 0;
};
}  // namespace

TEST_F(ScriptRunTest, EachLineRunsBeforeTheNextIsReadAndAMalformedOneStopsThere) {
    TempDir out;
    std::vector<bool> dumpedBefore;
    LineFeed feed(
        {"dump " + out.file("a.json"), "wait 0.5", "explode", "dump " + out.file("b.json")},
        [&](size_t line) {
            dumpedBefore.push_back(std::filesystem::exists(out.file("a.json")));
            (void)line;
        });
    std::istream in(&feed);
    stop();
    session_ = std::make_unique<AppSession>(
        std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800)),
        stage::PlatformOptions{fixtureDir(), data().path(), kEpoch});
    std::ostringstream notes;
    std::string error;
    EXPECT_EQ(ScriptRunner(*session_).run(in, error, notes), 2);
    EXPECT_EQ(error, "script:3: unknown command 'explode'");
    EXPECT_EQ(dumpedBefore, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(std::filesystem::exists(out.file("a.json")));
    EXPECT_FALSE(std::filesystem::exists(out.file("b.json")));
    EXPECT_NEAR(session_->platform().now(), 0.5, 1e-9);
}

TEST_F(ScriptRunTest, RuntimeErrorsNameTheLine) {
    std::string error;
    EXPECT_EQ(run("wait 0.5\ntapnode no-such-button.png\n", error), 2);
    EXPECT_EQ(error, "script:2: no touchable node shows 'no-such-button.png'");
    EXPECT_EQ(run("type hello\n", error), 2);
    EXPECT_EQ(error, "script:1: no edit box has the focus");
}

TEST_F(ScriptRunTest, DumpShowsLoadingThenMenuWithTheClockAndSettings) {
    std::string error;
    TempDir out;
    std::string script =
        "dump " + out.file("a.json") + "\nwait 1\ndump " + out.file("b.json") + "\n";
    ASSERT_EQ(run(script, error), 0) << error;
    std::ifstream a(out.file("a.json")), b(out.file("b.json"));
    std::string first((std::istreambuf_iterator<char>(a)), {});
    std::string second((std::istreambuf_iterator<char>(b)), {});
    EXPECT_NE(first.find("\"screen\":\"LoadingSence\""), std::string::npos);
    EXPECT_NE(first.find("\"time\":0,\"clock\":1767225600,"), std::string::npos);
    EXPECT_NE(first.find("\"text\":\"1%\""), std::string::npos);
    EXPECT_NE(second.find("\"screen\":\"MenuSence\""), std::string::npos);
    // The clock is the start value plus the time run: one second after 1767225600 it reads
    // 1767225601.
    EXPECT_NE(second.find("\"time\":1,\"clock\":1767225601,"), std::string::npos);
    EXPECT_NE(second.find("\"op\":\"preload\",\"file\":\"ef_btn.mp3\""), std::string::npos);
}

// Overlong forms of "/" and of a newline, typed into the anthology's search
// box: neither reaches the text, and the box keeps the focus.
TEST_F(ScriptRunTest, TypedOverlongBytesAreNoCharacters) {
    std::string error;
    // The literal is split before the B because a hex escape takes in every hex digit that
    // follows, and B is one. The final "type C" also proves that the focus was kept, as typing
    // without it ends the script with an error.
    const std::string script =
        "wait 3\ntapnode yszc_btn_ok.png\nwait 1\ntapnode btn_start1.png\n"
        "wait 1.5\ntapnode gatebg_1.png\nwait 1.5\nfocus 3\n"
        "type A\xC0\xAF"
        "B\n"
        "type \xC0\x8A\n"
        "type C\n";
    ASSERT_EQ(run(script, error), 0) << error;
    std::vector<std::string> texts;
    node_query::forEach(session_->platform().director().getRunningScene(), [&](stage::Node& n) {
        if (auto* box = dynamic_cast<stage::EditBox*>(&n); box && !box->getText().empty()) {
            texts.push_back(box->getText());
        }
    });
    // One entry means that only one box took text: "A" and "B" from the first type, nothing from
    // the second, "C" from the third.
    EXPECT_EQ(texts, std::vector<std::string>{"ABC"});
}
