#include "platform/system/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/scratch_dir.h"

namespace fs = std::filesystem;
using stage::FileUtils;

namespace {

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
        FileUtils files(dir.path(), c.given);
        EXPECT_EQ(files.getWritablePath(), c.expected) << c.given;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.given;
    }
}

TEST(FileUtilsTest, FullPathForFilenameFindsOnlyExistingFiles) {
    ScratchDir dir;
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
    const std::string data("a\0b\r\n\xff\xfe", 7);
    ASSERT_TRUE(FileUtils::writeFile(dir.file("plain"), data));
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("atomic"), data));
    EXPECT_EQ(FileUtils::readFile(dir.file("plain")), data);
    EXPECT_EQ(FileUtils::readFile(dir.file("atomic")), data);
    EXPECT_EQ(FileUtils::readFile(dir.file("missing")), std::nullopt);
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
        ASSERT_TRUE(FileUtils::writeFileAtomically(target, std::string(1000 * i, 'a' + i)));
    }
    EXPECT_EQ(FileUtils::readFile(target), std::string(4000, 'e'));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"store.xml"});
}

TEST(FileUtilsTest, FailedAtomicWriteReturnsFalseAndCleansUp) {
    ScratchDir dir;
    // The temporary file cannot be made where the directory is missing.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("missing/store.xml"), "new"));

    // The rename cannot replace a directory: the temporary must go, the target stays.
    fs::create_directories(dir.file("taken/inner"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("taken"), "new"));
    EXPECT_TRUE(fs::is_directory(dir.file("taken/inner")));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"taken"});
}

TEST(FileUtilsTest, ConcurrentAtomicWritersNeverMixTheirData) {
    ScratchDir dir;
    const std::string target = dir.file("shared");
    constexpr int kThreads = 8;
    constexpr int kWrites = 20;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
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
    EXPECT_EQ(data->find_first_not_of(data->front()), std::string::npos);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"shared"});
}

}  // namespace
