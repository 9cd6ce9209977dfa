/*
 * Checks how TextStore turns property-list XML, given as text or read from a file, into string
 * pairs looked up by key. The plist helper supplies the document around a fragment, so a case
 * states just the entries it is about. Lookups pair hasKey or size with valueForKey, because
 * valueForKey gives an empty string both for an absent key and for an empty value. A failed load
 * leaves the store empty, even when it held entries before.
 */
#include "platform/system/text_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

using stage::TextStore;

namespace {

// The body goes in unescaped, so callers write entities and CDATA exactly as the parser is to meet
// them. The malformed cases use it too, to put a broken body inside an otherwise complete
// document.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictBody + "</dict>\n</plist>\n";
}

TEST(TextStoreTest, ReadsStringValuesInEveryXmlSpelling) {
    struct Case {
        std::string entry;
        std::string key;
        std::string expected;
    };
    // The expected values are the parsed form: character references work in decimal and
    // hexadecimal, entities inside CDATA stay literal, a value of two spaces is not trimmed, and
    // \r\n comes back as a single \n.
    const std::vector<Case> cases = {
        {"<key>game120_buxian</key><string>不限</string>", "game120_buxian", "不限"},
        {"<key>amp</key><string>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</string>", "amp",
         "a & b <c> \"d\" 'e'"},
        {"<key>num</key><string>&#27427;&#x8d4f;</string>", "num", "欣赏"},
        {"<key>cdata</key><string><![CDATA[<b>&amp;</b>]]></string>", "cdata", "<b>&amp;</b>"},
        {"<key>mixed</key><string>a<![CDATA[<]]>b</string>", "mixed", "a<b"},
        {"<key>selfclosed</key><string/>", "selfclosed", ""},
        {"<key>open-close</key><string></string>", "open-close", ""},
        {"<key>spaces</key><string>  </string>", "spaces", "  "},
        {"<key>lines</key><string>one\ntwo\r\nthree</string>", "lines", "one\ntwo\nthree"},
        {"<key>a &amp; b</key><string>escaped key</string>", "a & b", "escaped key"},
    };
    for (const auto& c : cases) {
        TextStore store;
        ASSERT_TRUE(store.loadFromXml(plist(c.entry))) << c.entry;
        // The empty-string cases depend on this check: valueForKey would return the same result if
        // the entry had been lost.
        EXPECT_TRUE(store.hasKey(c.key)) << c.entry;
        EXPECT_EQ(store.valueForKey(c.key), c.expected) << c.entry;
        EXPECT_EQ(store.size(), 1u) << c.entry;
    }
}

TEST(TextStoreTest, SkipsValuesThatAreNotStringsAndKeepsTheRest) {
    TextStore store;
    ASSERT_TRUE(
        store.loadFromXml(plist("<key>a</key><string>1</string>\n"
                                "<key>n</key><integer>5</integer>\n"
                                "<key>t</key><true/>\n"
                                "<key>d</key><dict><key>x</key><string>in</string></dict>\n"
                                "<key>arr</key><array><string>y</string></array>\n"
                                "<key>b</key><string>2</string>\n")));
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.valueForKey("a"), "1");
    EXPECT_EQ(store.valueForKey("b"), "2");
    // x is a key inside the skipped dict; finding it would mean a nested entry had leaked into the
    // flat store.
    for (const char* skipped : {"n", "t", "d", "x", "arr"}) {
        EXPECT_FALSE(store.hasKey(skipped)) << skipped;
    }
    EXPECT_EQ(store.valueForKey("missing"), "");
}

TEST(TextStoreTest, MalformedTextIsRefusedAndKeepsNothing) {
    const std::vector<std::string> bad = {
        "",
        "just text",
        "<plist><dict><key>a</key><string>1</string></dict>",  // not closed
        "<dict><key>a</key><string>1</string></dict>",         // no plist around it
        "<plist><array><string>1</string></array></plist>",
        "<plist></plist>",
        plist("<key>a</key>"),                                // key without value
        plist("<key>a</key><key>b</key><string>1</string>"),  // two keys in a row
        plist("<key>a</key><key>b</key>"),
        plist("<string>lonely</string>"),  // value without key
    };
    for (const auto& text : bad) {
        TextStore store;
        // Filling the store first gives the checks below their meaning, since a fresh store would
        // be empty whatever the failed load did.
        ASSERT_TRUE(store.loadFromXml(plist("<key>old</key><string>v</string>")));
        EXPECT_FALSE(store.loadFromXml(text)) << text;
        EXPECT_EQ(store.size(), 0u) << text;
        EXPECT_EQ(store.valueForKey("old"), "") << text;
    }
}

TEST(TextStoreTest, LoadsFromFileAndLaterDuplicatesWin) {
    ScratchDir dir;
    ASSERT_TRUE(stage::FileUtils::writeFile(
        dir.file("strings.plist"),
        plist("<key>k</key><string>first</string><key>k</key><string>second</string>"
              "<key>other</key><string>诗</string>")));
    TextStore store;
    ASSERT_TRUE(store.loadFromFile(dir.file("strings.plist")));
    EXPECT_EQ(store.valueForKey("k"), "second");
    EXPECT_EQ(store.valueForKey("other"), "诗");
    // Three entries give a size of 2, because k occurs twice and its later value replaces the
    // first.
    EXPECT_EQ(store.size(), 2u);

    // A missing file counts as a failed load, so the two entries loaded before it go as well.
    EXPECT_FALSE(store.loadFromFile(dir.file("missing.plist")));
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
