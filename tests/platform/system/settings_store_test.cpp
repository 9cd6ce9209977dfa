#include "platform/system/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

namespace fs = std::filesystem;
using stage::FileUtils;
using stage::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    std::string path = dir.file("UserDefault.xml");
};

TEST_F(SettingsStoreTest, MissingFileStartsEmptyWithDefaults) {
    SettingsStore store(path);
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(store.getIntegerForKey("savedItemNo", 1), 1);
    EXPECT_EQ(store.getIntegerForKey("savedItemNo"), 0);
    EXPECT_EQ(store.getStringForKey("user_id", "none"), "none");
    EXPECT_EQ(store.getStringForKey("user_id"), "");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

TEST_F(SettingsStoreTest, EverySetReachesTheFileAtOnce) {
    SettingsStore writer(path);
    writer.setIntegerForKey("point_game590", 500);
    EXPECT_TRUE(writer.lastWriteOk());
    EXPECT_EQ(SettingsStore(path).getIntegerForKey("point_game590", -1), 500);

    writer.setIntegerForKey("point_game590", 480);
    writer.setStringForKey("user_comment", "hello");
    SettingsStore reader(path);
    EXPECT_EQ(reader.getIntegerForKey("point_game590", -1), 480);
    EXPECT_EQ(reader.getStringForKey("user_comment"), "hello");
    EXPECT_EQ(reader.all().size(), 2u);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"UserDefault.xml"});
}

TEST_F(SettingsStoreTest, TextsAndIntegersRoundTripExactly) {
    struct Case {
        std::string key;
        std::string value;
    };
    const std::vector<Case> texts = {
        {"plain", "text"},
        {"empty", ""},
        {"唐诗三百首", "床前明月光，疑是地上霜。"},
        {"quote\"apos'", "say \"hi\" & 'bye'"},
        {"<tag>&amp;", "<b>&amp;</b> ]]> <![CDATA[x]]>"},
        {"new\nline", "line one\nline two\r\nthree\r"},
        {"spaces", "   "},
        {" padded key ", "\t lead and trail \n"},
        {"control", std::string("\x01\x1f", 2)},
        {"huge", std::string(2 * 1024 * 1024, 'x') + "end"},
        {"", "empty key"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"negative", -7}};
    {
        SettingsStore store(path);
        for (const auto& c : texts) {
            store.setStringForKey(c.key, c.value);
            ASSERT_TRUE(store.lastWriteOk()) << c.key;
        }
        for (const auto& [key, value] : ints) {
            store.setIntegerForKey(key, value);
        }
    }
    SettingsStore reopened(path);
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
    EXPECT_EQ(reopened.all().size(), texts.size() + ints.size());
    for (const auto& c : texts) {
        EXPECT_EQ(reopened.getStringForKey(c.key, "<default>"), c.value) << "key: " << c.key;
    }
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(reopened.getIntegerForKey(key, 12345), value) << "key: " << key;
    }
}

TEST_F(SettingsStoreTest, LatestTypeOfAKeyWins) {
    {
        SettingsStore store(path);
        store.setIntegerForKey("a", 5);
        store.setStringForKey("a", "five");
        store.setStringForKey("b", "six");
        store.setIntegerForKey("b", 6);
    }
    SettingsStore store(path);
    EXPECT_EQ(store.all().size(), 2u);
    EXPECT_EQ(store.getStringForKey("a", "d"), "five");
    EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("b", -1), 6);
    EXPECT_EQ(store.getStringForKey("b", "d"), "d");
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> damaged = {
        "",
        "not xml at all",
        "<settings><int key=\"a\">5</int>",  // cut short
        "<other><int key=\"a\">5</int></other>",
        "<settings><int key=\"a\">five</int></settings>",
        "<settings><int key=\"a\">99999999999</int></settings>",
        "<settings><int>5</int></settings>",
        "<settings><float key=\"a\">5</float></settings>",
        std::string("<settings>\0</settings>", 22),
    };
    for (const auto& bytes : damaged) {
        fs::remove(path + ".corrupt");
        ASSERT_TRUE(FileUtils::writeFile(path, bytes));
        SettingsStore store(path);
        EXPECT_TRUE(store.all().empty()) << bytes;
        EXPECT_FALSE(fs::exists(path)) << bytes;
        EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), bytes);

        store.setIntegerForKey("savedItemNo", 3);
        EXPECT_EQ(SettingsStore(path).getIntegerForKey("savedItemNo"), 3) << bytes;
        EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), bytes) << "the damaged copy stays";
    }
}

TEST_F(SettingsStoreTest, EachDamagedFileIsKeptAsideUpToFiveAndTheLatestAlways) {
    const std::vector<std::string> expectedNames = {
        ".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3", ".corrupt.4",
    };
    for (int n = 0; n < 7; ++n) {
        ASSERT_TRUE(FileUtils::writeFile(path, "damaged " + std::to_string(n)));
        SettingsStore store(path);
        store.setIntegerForKey("savedItemNo", n);  // a save between damages
    }
    for (size_t i = 0; i < expectedNames.size(); ++i) {
        // The first four stay as they were; the last name holds the latest damage.
        std::string expected = "damaged " + std::to_string(i < 4 ? i : 6);
        EXPECT_EQ(FileUtils::readFile(path + expectedNames[i]), expected) << expectedNames[i];
    }
    EXPECT_FALSE(fs::exists(path + ".corrupt.5"));
}

TEST_F(SettingsStoreTest, ALinkedFileIsWrittenThroughTheLink) {
    fs::create_directories(dir.file("real"));
    const std::string target = dir.file("real/settings.xml");
    fs::create_symlink("real/settings.xml", path);
    {
        SettingsStore store(path);  // dangling at first: the first start
        store.setIntegerForKey("savedItemNo", 4);
        EXPECT_TRUE(store.lastWriteOk());
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(SettingsStore(target).getIntegerForKey("savedItemNo"), 4);
    {
        SettingsStore store(path);
        EXPECT_EQ(store.getIntegerForKey("savedItemNo"), 4);
        store.setStringForKey("user_id", "7");
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(SettingsStore(target).getStringForKey("user_id"), "7");
    // A damaged target goes aside beside itself; the link stays for the next save.
    ASSERT_TRUE(FileUtils::writeFile(target, "garbage"));
    SettingsStore(path).setIntegerForKey("savedItemNo", 1);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(FileUtils::readFile(target + ".corrupt"), "garbage");
    EXPECT_EQ(SettingsStore(target).getIntegerForKey("savedItemNo"), 1);
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueInMemoryAndSaysSo) {
    SettingsStore store(dir.file("gone/UserDefault.xml"));
    store.setStringForKey("user_id", "u1");
    EXPECT_FALSE(store.lastWriteOk());
    EXPECT_EQ(store.getStringForKey("user_id"), "u1");

    fs::create_directories(dir.file("gone"));
    store.setIntegerForKey("savedItemNo", 2);
    EXPECT_TRUE(store.lastWriteOk());
    SettingsStore reopened(dir.file("gone/UserDefault.xml"));
    EXPECT_EQ(reopened.getStringForKey("user_id"), "u1");
    EXPECT_EQ(reopened.getIntegerForKey("savedItemNo"), 2);
}

}  // namespace
