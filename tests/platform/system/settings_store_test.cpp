/*
 * Exercises SettingsStore, which keeps texts and integers by key in one XML file, mostly by
 * writing through one instance and reading through a fresh one on the same path. A set is saved at
 * once, so the second store sees it while the first is still open. A damaged file is moved to a
 * ".corrupt" name beside it, and the entries that can still be read are kept and saved again.
 * Problems are told as one line on the log stream. When a save fails, the values stay in memory
 * and lastWriteOk() turns false.
 */
#include "platform/system/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

namespace fs = std::filesystem;
using stage::FileUtils;
using stage::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Must stay declared before `path`, whose initialiser calls dir.file().
    ScratchDir dir;
    std::string path = dir.file("UserDefault.xml");
};

TEST_F(SettingsStoreTest, MissingFileStartsEmptyWithDefaults) {
    SettingsStore store(path);
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(store.getIntegerForKey("savedItemNo", 1), 1);
    // Without a default argument the getters fall back to 0 and to an empty text.
    EXPECT_EQ(store.getIntegerForKey("savedItemNo"), 0);
    EXPECT_EQ(store.getStringForKey("user_id", "none"), "none");
    EXPECT_EQ(store.getStringForKey("user_id"), "");
    // Opening alone creates no file, and a missing file is not treated as a damaged one.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

TEST_F(SettingsStoreTest, EverySetReachesTheFileAtOnce) {
    SettingsStore writer(path);
    writer.setIntegerForKey("point_game590", 500);
    EXPECT_TRUE(writer.lastWriteOk());
    // Read by a temporary store while `writer` is still open, so the value cannot have been saved
    // by the writer's destructor.
    EXPECT_EQ(SettingsStore(path).getIntegerForKey("point_game590", -1), 500);

    writer.setIntegerForKey("point_game590", 480);
    writer.setStringForKey("user_comment", "hello");
    SettingsStore reader(path);
    EXPECT_EQ(reader.getIntegerForKey("point_game590", -1), 480);
    EXPECT_EQ(reader.getStringForKey("user_comment"), "hello");
    EXPECT_EQ(reader.all().size(), 2u);

    // The folder must hold the settings file alone: a save may not leave a temporary file behind.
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
    // Texts that a careless XML round trip would change. Parsers turn a raw "\r\n" or "\r" into
    // "\n", XML 1.0 has no place for characters such as 0x01, and "&amp;" would come back as "&"
    // if its ampersand were not escaped. Keys need the same care, and an empty key is a valid one.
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
        // Gone at the end of this scope, so the values checked below come from the file alone.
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
    // 11 texts and 4 integers make 15 entries; fewer would mean that two keys became one on the
    // way.
    EXPECT_EQ(reopened.all().size(), texts.size() + ints.size());
    for (const auto& c : texts) {
        // The default differs from each stored text, so a lost key cannot pass for the empty text.
        // 12345 does the same for the integers.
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
    // Two entries, not four: a key holds one value, and setting it with the other type replaces
    // both value and type. Reading it as the wrong type gives the default, with no conversion.
    EXPECT_EQ(store.all().size(), 2u);
    EXPECT_EQ(store.getStringForKey("a", "d"), "five");
    EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("b", -1), 6);
    EXPECT_EQ(store.getStringForKey("b", "d"), "d");
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // None of these holds an entry that could be kept. 99999999999 is above INT_MAX (2147483647),
    // and an empty file counts as damaged although a missing one does not. The last text needs its
    // explicit length, 10 + 1 + 11 = 22, because a plain C string would stop at the zero byte.
    const std::vector<std::string> damaged = {
        "",
        "not xml at all",
        "<settings><int key=\"a\">5</in",  // cut inside its only entry
        "<other><int key=\"a\">5</int></other>",
        "<settings><int key=\"a\">five</int></settings>",
        "<settings><int key=\"a\">99999999999</int></settings>",
        "<settings><int>5</int></settings>",
        "<settings><float key=\"a\">5</float></settings>",
        std::string("<settings>\0</settings>", 22),
    };
    for (const auto& bytes : damaged) {
        // Frees the first name for this round; with the old copy still there, the next one would
        // go to ".corrupt.1".
        fs::remove(path + ".corrupt");
        ASSERT_TRUE(FileUtils::writeFile(path, bytes));
        SettingsStore store(path);
        EXPECT_TRUE(store.all().empty()) << bytes;
        // The file is moved, not copied, so nothing stands at `path` until the next save.
        EXPECT_FALSE(fs::exists(path)) << bytes;
        EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), bytes);

        store.setIntegerForKey("savedItemNo", 3);
        EXPECT_EQ(SettingsStore(path).getIntegerForKey("savedItemNo"), 3) << bytes;
        EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), bytes) << "the damaged copy stays";
    }
}

// Lines of `log`, each ending in a newline.
std::vector<std::string> linesOf(const std::string& log) {
    std::vector<std::string> lines;
    // Each pass takes the text up to the next newline: "a\nb\n" gives "a" and "b". Text after the
    // last newline is dropped, and an empty log gives no lines.
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(log.substr(at, end - at));
    }
    return lines;
}

class DamagedSettingsTest : public SettingsStoreTest {
  protected:
    // What a long-used store holds, with texts that need escaping.
    const std::vector<std::pair<std::string, SettingsStore::Value>> saved = {
        {"user_id", std::string("1767225600")},
        {"appUseTime_new", 12},
        {"savedItemNo", 4},
        {"user_comment", std::string("a <b> & \"c\"\nline two />")},
        {"finishGateId_game590", 35},
        {"game630_userInput_author", std::string("李白")},
        {"point_game590", -2147483647 - 1},
        {"game120_user_typename", std::string()},
        {"zz_last", 7},
    };
    // Returns the bytes as the store itself writes them, so the tests damage a genuine file and
    // need no copy of the format. The inner scope closes the store before the file is read.
    std::string written() {
        {
            SettingsStore store(path);
            for (const auto& [key, value] : saved) {
                // A Value holds an int or a text; get_if gives null for a text, which selects the
                // other setter.
                if (const int* v = std::get_if<int>(&value)) {
                    store.setIntegerForKey(key, *v);
                } else {
                    store.setStringForKey(key, std::get<std::string>(value));
                }
            }
        }
        return *FileUtils::readFile(path);
    }
    // Opens the store on `bytes`; what it told is left in `log`.
    std::map<std::string, SettingsStore::Value> reopen(const std::string& bytes, std::string& log) {
        // The tests look for this round's bytes under the plain ".corrupt" name, so the copy from
        // the round before must go first.
        fs::remove(path + ".corrupt");
        EXPECT_TRUE(FileUtils::writeFile(path, bytes));
        std::ostringstream out;
        SettingsStore store(path, out);
        // Loading happens in the constructor, so its messages are complete by now, before any set.
        log = out.str();
        return store.all();
    }
};

TEST_F(DamagedSettingsTest, ACutFileKeepsEveryEntryThatEndsBeforeTheCut) {
    const std::string whole = written();
    // Without its final newline the file is still whole.
    ASSERT_EQ(whole.back(), '\n');
    // Starts at 2, because cutting 1 byte removes only the final newline and damages nothing. The
    // longest cut leaves a single byte.
    for (size_t cut = 2; cut < whole.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut by " << cut << " bytes");
        const std::string bytes = whole.substr(0, whole.size() - cut);
        std::string log;
        auto kept = reopen(bytes, log);
        for (const auto& [key, value] : saved) {
            // An entry ends with "/>" when its text is empty, else with its
            // end tag, the first '<' after its start tag (texts are escaped).
            size_t tagEnd = whole.find('>', whole.find("key=\"" + key + "\""));
            // `end` is one past the entry. For `<int key="savedItemNo">4</int>` the next '<' is at
            // tagEnd + 2 and its '>' at tagEnd + 7, so `end` is tagEnd + 8.
            size_t end = whole[tagEnd - 1] == '/' ? tagEnd + 1
                                                  : whole.find('>', whole.find('<', tagEnd)) + 1;
            auto found = kept.find(key);
            // True when the whole entry lies before the cut; such an entry must have been kept.
            if (end <= bytes.size()) {
                ASSERT_NE(found, kept.end()) << key;
            }
            // An entry that reaches past the cut may be missing, but if it is there it needs its
            // full value: a 12 cut down to 1 would fail here.
            if (found != kept.end()) {
                EXPECT_EQ(found->second, value) << key << ": a cut value is never kept";
            }
        }
        // One line: the file and where its damaged bytes are now.
        const auto lines = linesOf(log);
        // An ASSERT, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << log;
        EXPECT_NE(lines[0].find("'" + path + "'"), std::string::npos) << log;
        EXPECT_NE(lines[0].find("'" + path + ".corrupt'"), std::string::npos) << log;
        EXPECT_EQ(FileUtils::readFile(path + ".corrupt"), bytes);
        // What was kept is stored again at once.
        if (!kept.empty()) {
            EXPECT_EQ(SettingsStore(path).all(), kept);
        }
    }
    std::string log;
    EXPECT_EQ(reopen(whole.substr(0, whole.size() - 2), log).size(), saved.size())
        << "two bytes short of its end the file still holds every entry";
}

TEST_F(DamagedSettingsTest, GarbledBytesCostOnlyTheEntriesTheyTouch) {
    const std::string whole = written();
    struct Case {
        const char* what;
        std::string from, to;
        std::vector<std::string> lost;
    };
    // Each `from` must fit only the entry it is meant for, as find() takes the first match: ">12<"
    // occurs just in appUseTime_new and "35</int>" just in finishGateId_game590. The entries after
    // the damaged one must still be read.
    const std::vector<Case> cases = {
        {"a tag name", "<int key=\"savedItemNo\"", "<iXt key=\"savedItemNo\"", {"savedItemNo"}},
        {"an end tag", "35</int>", "35</iXt>", {"finishGateId_game590"}},
        {"a number", ">12<", ">1x<", {"appUseTime_new"}},
        {"a stray byte", "<string key=\"user_id\"", "<string key=\"user_id\"\x01", {"user_id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = whole;
        size_t at = bytes.find(c.from);
        // Stops here if the pattern is not in the file; replace() at npos would throw.
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, c.from.size(), c.to);
        std::string log;
        auto kept = reopen(bytes, log);
        for (const auto& [key, value] : saved) {
            bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
            EXPECT_EQ(kept.count(key), lost ? 0u : 1u) << key;
            // The EXPECT above does not end the test, so the count is asked again before at(),
            // which throws for a missing key.
            if (!lost && kept.count(key)) {
                EXPECT_EQ(kept.at(key), value) << key;
            }
        }
        EXPECT_EQ(linesOf(log).size(), 1u) << log;
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsToldOnceAndTheValuesStayInMemory) {
    struct Case {
        const char* what;
        std::string target;  // what settings.xml links to
    };
    // In /proc even root cannot create a file, so the second case fails to write whichever user
    // runs the tests.
    const std::vector<Case> cases = {
        {"a dangling link into a missing folder", dir.file("gone/settings.xml")},
        {"a target nobody can create", "/proc/velmora-settings.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link of the round before, not its target, since create_symlink fails when
        // the name is taken.
        fs::remove(path);
        fs::create_symlink(c.target, path);
        std::ostringstream log;
        SettingsStore store(path, log);
        store.setStringForKey("user_id", "u1");
        store.setIntegerForKey("appUseTime_new", 1);
        store.setIntegerForKey("savedItemNo", 2);
        EXPECT_FALSE(store.lastWriteOk());
        EXPECT_EQ(store.getStringForKey("user_id"), "u1");
        EXPECT_EQ(store.getIntegerForKey("savedItemNo"), 2);
        const auto lines = linesOf(log.str());
        // Three sets failed and one line was written: a store reports the trouble once, not at
        // each save. The line names both the path and the target of the link.
        ASSERT_EQ(lines.size(), 1u) << log.str();
        EXPECT_NE(lines[0].find("'" + path + "'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'" + c.target + "'"), std::string::npos) << lines[0];
    }
}

TEST_F(SettingsStoreTest, EveryKeyReadsWithinItsRange) {
    SettingsStore store(path);
    struct Case {
        int stored, lo, hi, read;
    };
    // The result is held to lo..hi, both included: 6 in 1..5 reads as 5, 0 reads as 1, and 3 stays
    // 3.
    const Case cases[] = {
        {INT_MIN, 1, 5, 1},
        {INT_MAX, 1, 5, 5},
        {-1, 1, 5, 1},
        {0, 1, 5, 1},
        {6, 1, 5, 5},
        {3, 1, 5, 3},
        {INT_MAX, 0, INT_MAX, INT_MAX},
        {INT_MIN, 0, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        store.setIntegerForKey("k", c.stored);
        EXPECT_EQ(store.getIntegerInRange("k", 2, c.lo, c.hi), c.read) << c.stored;
    }
    EXPECT_EQ(store.getIntegerInRange("absent", 9, 1, 5), 5) << "the default too";
    // A text under the key counts as no integer, so the default 2 is read.
    store.setStringForKey("k", "text");
    EXPECT_EQ(store.getIntegerInRange("k", 2, 1, 5), 2);
}

TEST_F(SettingsStoreTest, EachDamagedFileIsKeptAsideUpToFiveAndTheLatestAlways) {
    const std::vector<std::string> expectedNames = {
        ".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3", ".corrupt.4",
    };
    // Rounds 0 to 3 fill ".corrupt" to ".corrupt.3". Rounds 4, 5 and 6 all use ".corrupt.4", each
    // replacing the one before, so "damaged 6" is what remains there.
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
    // A relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink("real/settings.xml", path);
    {
        SettingsStore store(path);  // dangling at first: the first start
        store.setIntegerForKey("savedItemNo", 4);
        EXPECT_TRUE(store.lastWriteOk());
    }
    // A save that renamed a new file onto `path` itself would replace the link with a plain file
    // and leave the target behind.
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
    // The folder does not exist yet, so the first save has to fail.
    SettingsStore store(dir.file("gone/UserDefault.xml"));
    store.setStringForKey("user_id", "u1");
    EXPECT_FALSE(store.lastWriteOk());
    EXPECT_EQ(store.getStringForKey("user_id"), "u1");

    fs::create_directories(dir.file("gone"));
    // A save writes all the values, not only the one just set, so this one also brings the earlier
    // user_id to the file.
    store.setIntegerForKey("savedItemNo", 2);
    EXPECT_TRUE(store.lastWriteOk());
    SettingsStore reopened(dir.file("gone/UserDefault.xml"));
    EXPECT_EQ(reopened.getStringForKey("user_id"), "u1");
    EXPECT_EQ(reopened.getIntegerForKey("savedItemNo"), 2);
}

}  // namespace
