/*
 * Checks the file helpers on a real file system, each test in a scratch folder of its own. Most
 * tests perform an operation and then compare both the contents and the full list of names in the
 * folder, so a temporary file left behind fails them as surely as wrong bytes do. Atomic writes
 * and copies must leave either the old target or the whole new one, including through symbolic
 * links, after failures and with several threads writing at once.
 */
#include "platform/system/file_utils.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/scratch_dir.h"

namespace fs = std::filesystem;
using stage::FileUtils;

namespace {

// Lists files and folders directly in dir, without going deeper. Being a set, it compares equal to
// the expected names whatever order the file system returns.
std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

TEST(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    ScratchDir dir;
    struct Case {
        std::string given;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {dir.file("plain"), dir.file("plain") + "/"},
        {dir.file("slashed") + "/", dir.file("slashed") + "/"},
        {dir.file("deep/er/still"), dir.file("deep/er/still") + "/"},
    };
    for (const auto& c : cases) {
        // Constructing the object is what creates the writable folder, with missing parents such
        // as deep/er. The result ends in exactly one slash whether or not one was given.
        FileUtils files(dir.path(), c.given);
        EXPECT_EQ(files.getWritablePath(), c.expected) << c.given;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.given;
    }
}

TEST(FileUtilsTest, FullPathForFilenameFindsOnlyExistingFiles) {
    ScratchDir dir;
    // One file sits in the root, one in a subfolder and one outside the root, the last to be
    // reached by its absolute path only.
    fs::create_directories(dir.file("res/sub"));
    ASSERT_TRUE(FileUtils::writeFile(dir.file("res/a.png"), "x"));
    ASSERT_TRUE(FileUtils::writeFile(dir.file("res/sub/b.mp3"), "x"));
    ASSERT_TRUE(FileUtils::writeFile(dir.file("outside.txt"), "x"));

    struct Case {
        std::string root;
        std::string name;
        std::string expected;
    };
    const std::string res = dir.file("res");
    // An empty result stands for not found. A root that already ends in a slash gets no second
    // one, and an absolute name is taken as it is without the root in front.
    const std::vector<Case> cases = {
        {res, "a.png", res + "/a.png"},
        {res + "/", "a.png", res + "/a.png"},
        {res, "sub/b.mp3", res + "/sub/b.mp3"},
        {res, "missing.png", ""},
        {res, "sub", ""},  // a directory is not a resource
        {res, "", ""},
        {res, dir.file("outside.txt"), dir.file("outside.txt")},
        {res, dir.file("nowhere.txt"), ""},
    };
    for (const auto& c : cases) {
        FileUtils files(c.root, dir.file("w"));
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.root << " + " << c.name;
    }
}

TEST(FileUtilsTest, WriteAndReadKeepEveryByte) {
    ScratchDir dir;
    // The length is given because a plain literal would end at the zero byte: a, 0, b, CR, LF, FF
    // and FE are seven bytes.
    const std::string data("a\0b\r\n\xff\xfe", 7);
    ASSERT_TRUE(FileUtils::writeFile(dir.file("plain"), data));
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("atomic"), data));
    EXPECT_EQ(FileUtils::readFile(dir.file("plain")), data);
    EXPECT_EQ(FileUtils::readFile(dir.file("atomic")), data);
    EXPECT_EQ(FileUtils::readFile(dir.file("missing")), std::nullopt);
    // Missing parent folders are not created by a write; it reports failure.
    EXPECT_FALSE(FileUtils::writeFile(dir.file("no/such/dir/f"), data));

    // A shorter rewrite leaves nothing of the longer old text.
    ASSERT_TRUE(FileUtils::writeFile(dir.file("plain"), "z"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("atomic"), "z"));
    EXPECT_EQ(FileUtils::readFile(dir.file("plain")), "z");
    EXPECT_EQ(FileUtils::readFile(dir.file("atomic")), "z");
}

TEST(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const std::string target = dir.file("store.xml");
    for (int i = 0; i < 5; ++i) {
        // The sizes run from 0 to 4000 bytes and the letters from a to e, so the first round
        // writes an empty file and the last leaves 4000 times e.
        ASSERT_TRUE(FileUtils::writeFileAtomically(target, std::string(1000 * i, 'a' + i)));
    }
    EXPECT_EQ(FileUtils::readFile(target), std::string(4000, 'e'));
    // Five writes may leave the target only; any temporary name would show up here.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"store.xml"});
}

TEST(FileUtilsTest, FailedAtomicWriteReturnsFalseAndCleansUp) {
    ScratchDir dir;
    // The temporary file cannot be made where the directory is missing.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("missing/store.xml"), "new"));

    // The rename cannot replace a directory: the temporary must go, the target stays.
    fs::create_directories(dir.file("taken/inner"));
    // The target is a folder with something in it, so the write gets as far as its temporary file
    // and fails on the final step.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("taken"), "new"));
    EXPECT_TRUE(fs::is_directory(dir.file("taken/inner")));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"taken"});
}

TEST(FileUtilsTest, AtomicCopyKeepsEveryByteAndReplacesTheTarget) {
    ScratchDir dir;
    // Larger than any one piece read, with every byte value and an odd tail.
    std::string data;
    // 3 * 2^18 + 17 is 786449 bytes. As 131 is odd, i * 131 runs through all 256 byte values, and
    // i / 251 shifts the pattern so that pieces copied twice or in the wrong order would not
    // match.
    for (size_t i = 0; i < (size_t(3) << 18) + 17; ++i) {
        data.push_back(char((i * 131 + i / 251) & 0xFF));
    }
    ASSERT_TRUE(FileUtils::writeFile(dir.file("source.db"), data));
    // The old target is 5 MiB, longer than the source, so any part of it that survived would show
    // as a tail of x.
    ASSERT_TRUE(FileUtils::writeFile(dir.file("copy.db"), std::string(5 << 20, 'x')));
    ASSERT_TRUE(FileUtils::copyFileAtomically(dir.file("source.db"), dir.file("copy.db")));
    EXPECT_EQ(FileUtils::readFile(dir.file("copy.db")), data);
    // An empty file copies as one.
    ASSERT_TRUE(FileUtils::writeFile(dir.file("empty"), ""));
    ASSERT_TRUE(FileUtils::copyFileAtomically(dir.file("empty"), dir.file("copy.db")));
    EXPECT_EQ(FileUtils::readFile(dir.file("copy.db")), "");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"copy.db", "empty", "source.db"}));
    // Through a link the target is replaced and the link kept.
    fs::create_symlink(dir.file("copy.db"), dir.file("link.db"));
    // Writing through the link must change copy.db, which was left empty by the copy before.
    ASSERT_TRUE(FileUtils::copyFileAtomically(dir.file("source.db"), dir.file("link.db")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.db")));
    EXPECT_EQ(FileUtils::readFile(dir.file("copy.db")), data);
}

TEST(FileUtilsTest, FailedAtomicCopyReturnsFalseLeavesTheTargetAndNoTemporaryFile) {
    ScratchDir dir;
    ASSERT_TRUE(FileUtils::writeFile(dir.file("target.db"), "old"));
    fs::create_directories(dir.file("folder"));
    ASSERT_TRUE(FileUtils::writeFile(dir.file("source.db"), "new"));
    // A copy that must fail, with the name printed when it does not.
    struct Case {
        const char* what;
        std::string from, to;
    };
    // The rows fail at different points: opening the source, reading it, making the temporary
    // file, and putting it in place of the target. The same state is expected after each, so the
    // rows can share one folder.
    const std::vector<Case> cases = {
        {"missing source", dir.file("missing.db"), dir.file("target.db")},
        {"a folder read as the source", dir.file("folder"), dir.file("target.db")},
        {"missing target folder", dir.file("source.db"), dir.file("none/target.db")},
        {"a folder in the target's place", dir.file("source.db"), dir.file("folder")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FileUtils::copyFileAtomically(c.from, c.to)) << c.what;
        EXPECT_EQ(FileUtils::readFile(dir.file("target.db")), "old") << c.what;
        EXPECT_TRUE(fs::is_directory(dir.file("folder"))) << c.what;
        // The list is checked after every row, which ties a leftover temporary file to the failure
        // that made it.
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder", "source.db", "target.db"}))
            << c.what;
    }
}

TEST(FileUtilsTest, ConcurrentAtomicWritersNeverMixTheirData) {
    ScratchDir dir;
    const std::string target = dir.file("shared");
    constexpr int kThreads = 8;
    constexpr int kWrites = 20;
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed; the results are read only after
    // all threads are joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads start.
        threads.emplace_back([&, t] {
            // Each thread writes 64 KiB of its own letter, A to H, so a mix of two writers would
            // be visible in the result.
            const std::string mine(64 * 1024, static_cast<char>('A' + t));
            for (int i = 0; i < kWrites; ++i) {
                failures[t] += FileUtils::writeFileAtomically(target, mine) ? 0 : 1;
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    auto data = FileUtils::readFile(target);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->size(), 64u * 1024);
    // Which thread wrote last is not fixed, so the file is compared with its own first byte: one
    // letter throughout means one whole write.
    EXPECT_EQ(data->find_first_not_of(data->front()), std::string::npos);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"shared"});
}

// A process id that surely runs no more: a child that has exited and been reaped.
pid_t deadProcessId() {
    // The child leaves by _exit so that it does not run the test program's exit handlers or flush
    // its copied buffers. The wait matters too: until it is reaped, an exited child still holds
    // its process id and would look alive.
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FileUtilsTest, OnlyTemporaryFilesOfDeadWritersAreRemoved) {
    ScratchDir dir;
    const std::string dead = std::to_string(deadProcessId());
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // Only a name of the form base.tmp.pid.number with a dead pid may go. Kept are live writers,
    // names without the number or with x in its place, and one with nothing before .tmp.
    const std::vector<Case> cases = {
        {"velmora_v3.db.tmp." + dead + ".1", true},
        {"settings.xml.tmp." + dead + ".12", true},
        {"velmora_v3.db.tmp." + self + ".3", false},  // a write under way in this process
        {"gushici.db.tmp.1.2", false},                // pid 1 always runs
        {"velmora_v3.db", false},
        {"notes.tmp." + dead, false},
        {"notes.tmp." + dead + ".x", false},
        {".tmp." + dead + ".1", false},
        {"settings.xml.corrupt", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FileUtils::writeFile(dir.file(c.name), "x"));
    }
    // The name matches and its writer is dead, but it is a folder, so it is neither removed nor
    // counted.
    fs::create_directory(dir.file("folder.tmp." + dead + ".1"));
    // The count covers the two rows marked as removed and nothing else.
    EXPECT_EQ(FileUtils::removeStaleTempFiles(dir.path()), 2);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.file("folder.tmp." + dead + ".1")));
    // A missing folder is no error and counts as nothing to remove.
    EXPECT_EQ(FileUtils::removeStaleTempFiles(dir.file("missing")), 0);
}

TEST(FileUtilsTest, SetAsideNumbersTheNamesAndKeepsAtMostTheGivenCount) {
    ScratchDir dir;
    const std::string path = dir.file("x.db");
    // With at most three kept, the first three rounds take new names and the fourth has to use the
    // last one again.
    const char* const names[] = {".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.2"};
    for (int n = 0; n < 4; ++n) {
        // Each file holds its round number, which later tells which of them survived under which
        // name.
        ASSERT_TRUE(FileUtils::writeFile(path, std::to_string(n)));
        // Setting aside returns the new path, and the original name is free again afterwards.
        EXPECT_EQ(FileUtils::setAside(path, 3), path + names[n]);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), "0");
    EXPECT_EQ(FileUtils::readFile(path + ".corrupt.1"), "1");
    // Round 3 replaced round 2 in the last place, so the earliest damaged files are the ones
    // preserved.
    EXPECT_EQ(FileUtils::readFile(path + ".corrupt.2"), "3");
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
    // A directory in the way goes aside as it is.
    fs::create_directories(dir.file("y.db/inner"));
    EXPECT_TRUE(FileUtils::setAside(dir.file("y.db")));
    EXPECT_TRUE(fs::is_directory(dir.file("y.db.corrupt/inner")));
}

TEST(FileUtilsTest, AtomicWriteThroughALinkReplacesTheTargetAndKeepsTheLink) {
    ScratchDir dir;
    fs::create_directories(dir.file("elsewhere"));
    // The target does not exist yet, so the link points at nothing until the write below creates
    // it.
    fs::create_symlink(dir.file("elsewhere/real"), dir.file("abs"));
    // The target is a relative name and has to be resolved from the folder the link is in, not
    // from the working directory.
    fs::create_symlink("abs", dir.file("rel"));  // a chain of two
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("rel"), "through"));
    EXPECT_TRUE(fs::is_symlink(dir.file("rel")));
    EXPECT_TRUE(fs::is_symlink(dir.file("abs")));
    EXPECT_EQ(FileUtils::readFile(dir.file("elsewhere/real")), "through");
    // The temporary file must not stay in the folder of the real target either.
    EXPECT_EQ(namesIn(dir.file("elsewhere")), std::set<std::string>{"real"});
    // A path that is no link comes back unchanged, even though no such file exists.
    EXPECT_EQ(FileUtils::resolveLinks(dir.file("plain")), dir.file("plain"));
}

TEST(FileUtilsTest, CanWriteInTellsAWritableFolderFromOneThatIsNot) {
    ScratchDir dir;
    EXPECT_TRUE(FileUtils::canWriteIn(dir.path()));
    EXPECT_TRUE(namesIn(dir.path()).empty()) << "the check leaves nothing behind";
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(FileUtils::canWriteIn(dir.file("missing")));
    // Not even root may create files here.
    EXPECT_FALSE(FileUtils::canWriteIn("/proc"));
}

}  // namespace
