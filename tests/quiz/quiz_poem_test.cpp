/*
 * Tests how poem texts are put together from numbered one-character entries in a text store, how
 * stepping between poems wraps, and how the number of poems is read. Each test builds a small
 * store in memory, so no resource files are needed. A count entry says how many pieces to join;
 * without a usable count the text is empty even if pieces exist.
 */
#include "quiz/quiz_poem.h"

#include <gtest/gtest.h>

#include <map>

#include "data/game_counts.h"
#include "platform/system/text_store.h"

namespace {

// Builds the plist text by hand and loads it the way real content is parsed. Keys and values go in
// unescaped, so they must not hold XML characters such as < or &.
stage::TextStore store(const std::map<std::string, std::string>& values) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (auto& [k, v] : values) {
        xml += "<key>" + k + "</key><string>" + v + "</string>";
    }
    xml += "</dict></plist>";
    stage::TextStore texts;
    EXPECT_TRUE(texts.loadFromXml(xml));
    return texts;
}

}  // namespace

TEST(QuizPoemTest, TitlesAndAuthorsJoinTheirPiecesInOrder) {
    // The map sorts its keys, so the order written here does not reach the store. The fourth title
    // piece lies past the count of 3 and must be left out.
    auto texts = store({{"game401_t_9_num", "3"},
                        {"game401_ti_9_1", "静"},
                        {"game401_ti_9_3", "思"},
                        {"game401_ti_9_2", "夜"},
                        {"game401_ti_9_4", "多"},  // beyond the count
                        {"game401_a_9_num", "2"},
                        {"game401_au_9_1", "李"},
                        {"game401_au_9_2", "白"}});
    EXPECT_EQ(quiz_poem::title(texts, 9), "静夜思");
    EXPECT_EQ(quiz_poem::author(texts, 9), "李白");
}

TEST(QuizPoemTest, MissingCountsGiveEmptyTexts) {
    // Poem 5 has pieces but no counts. Poem 6 has a title count that is no number, a negative line
    // count and no author count; all of them must act like zero.
    auto texts = store({{"game401_ti_5_1", "静"},
                        {"game401_au_5_1", "李"},
                        {"game401_c1_5_1", "床"},
                        {"game401_t_6_num", "two"},
                        {"game401_c_6_num", "-4"},
                        {"game401_c1_6_1", "床"}});
    for (int poem : {5, 6}) {
        SCOPED_TRACE(poem);
        EXPECT_EQ(quiz_poem::title(texts, poem), "");
        EXPECT_EQ(quiz_poem::author(texts, poem), "");
        EXPECT_EQ(quiz_poem::lineLength(texts, poem), 0);
        EXPECT_EQ(quiz_poem::line(texts, 1, poem), "");
    }
}

TEST(QuizPoemTest, LineKeysPutTheLineFirstWithoutASeparator) {
    auto texts = store({{"game401_c_12_num", "2"},
                        {"game401_c1_12_1", "甲"},
                        {"game401_c1_12_2", "乙"},
                        {"game401_c4_12_2", "丁"},
                        {"game401_c_1_num", "1"},
                        {"game401_c2_1_1", "错"}});  // line 2, poem 1 — not line 21 of poem 2
    EXPECT_EQ(quiz_poem::lineLength(texts, 12), 2);
    EXPECT_EQ(quiz_poem::piece(texts, 1, 12, 2), "乙");
    EXPECT_EQ(quiz_poem::line(texts, 1, 12), "甲乙");
    EXPECT_EQ(quiz_poem::line(texts, 4, 12), "丁");  // a missing piece is empty
    EXPECT_EQ(quiz_poem::piece(texts, 2, 1, 1), "错");
}

TEST(QuizPoemTest, NextAndPreviousWrapAtTheCountAndOne) {
    struct Case {
        int poem, count, next, prev;
    };
    // Poem 40 appears under both counts: it wraps to 1 when it is the last of 40 but goes on to 41
    // when there are 52.
    for (Case c : {Case{1, 40, 2, 40}, Case{2, 40, 3, 1}, Case{39, 40, 40, 38}, Case{40, 40, 1, 39},
                   Case{40, 52, 41, 39}, Case{52, 52, 1, 51}, Case{1, 52, 2, 52}}) {
        EXPECT_EQ(quiz_poem::nextPoem(c.poem, c.count), c.next) << c.poem << " of " << c.count;
        EXPECT_EQ(quiz_poem::prevPoem(c.poem, c.count), c.prev) << c.poem << " of " << c.count;
    }
}

TEST(GameCountsTest, TheShelfsPoemsCountAfterTheGamesOwnAndDamageCountsNone) {
    struct Case {
        const char* stored;  // null: no key
        int quiz, trainer;
    };
    // A stored count is used only when it is a whole, plausible number that is not below the
    // game's own 40 or 45. So 52 replaces both, 12 is too low for either, 2001 is too high, and
    // 99999999999 does not fit a 32-bit int.
    const Case cases[] = {{nullptr, 40, 45},       {"52", 52, 52},   {"12", 40, 45},
                          {"abc", 40, 45},         {"52x", 40, 45},  {"-60", 40, 45},
                          {"99999999999", 40, 45}, {"2001", 40, 45}, {"", 40, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        std::map<std::string, std::string> values;
        // Null leaves both keys out, which differs from the last case, where the keys exist with
        // an empty value.
        if (c.stored) {
            values = {{"game401_count", c.stored}, {"game51_count", c.stored}};
        }
        stage::TextStore texts = store(values);
        EXPECT_EQ(quizPoemCount(texts), c.quiz);
        EXPECT_EQ(trainerPoemCount(texts), c.trainer);
    }
}
