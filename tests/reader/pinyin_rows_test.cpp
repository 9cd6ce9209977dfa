#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthology/game120_detail_sence.h"
#include "platform/base/utf8.h"
#include "reader/poem_area.h"
#include "reader/poem_reader_sence.h"
#include "reader/reader_pinyin.h"
#include "reader/rows_that_fit.h"
#include "support/app_fixture.h"

using namespace stage;

namespace {

TEST(RowsThatFit, CutsAtAMarkInTheSecondHalfElseWhereTheRowIsFull) {
    struct Case {
        const char* line;
        size_t room;  // characters a row holds
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"床前明月光，疑是地上霜。", 20, {"床前明月光，疑是地上霜。"}},
        {"床前明月光，疑是地上霜。", 8, {"床前明月光，", "疑是地上霜。"}},
        {"床前明月光，", 4, {"床前明月", "光，"}},
        // No mark in the row's second half: cut where it is full.
        {"君不见黄河之水天上来，奔流到海不复回。",
         6,
         {"君不见黄河之", "水天上来，", "奔流到海不复", "回。"}},
        // A mark that does not fit stays with its row rather than begin the next.
        {"一二三四。五", 4, {"一二三四。", "五"}},
        {"", 4, {""}},
        // Not even one character fits: one per row, never none.
        {"山月", 0, {"山", "月"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " in " + std::to_string(c.room));
        auto fits = [&](const std::string& row) { return utf8::length(row) <= c.room; };
        EXPECT_EQ(rowsThatFit(c.line, fits), c.rows);
    }
}

// The fixture's anthology poem 1, 静夜思, has pinyin and its clip's line starts (0.5 s, 1.2 s).
class ReaderPinyinTest : public AppFixture {
  protected:
    const PoemArea& openWithPinyin(int poem) {
        startToMenu();
        settings().setIntegerForKey(reader_pinyin::kKey, 1);
        director().replaceScene(Game120DetailSence::createScene(poem));
        session().frame();
        EXPECT_TRUE(waitForScreen("Game120DetailSence"));
        return screen<PoemReaderSence>()->poemArea();
    }
};

TEST_F(ReaderPinyinTest, ASyllableStandsOverEveryCharacterInTheEmptyLineAboveIt) {
    const PoemArea& area = openWithPinyin(1);
    ASSERT_TRUE(area.pinyinShown());
    const std::vector<Label*>& syllables = area.syllables();
    ASSERT_EQ(syllables.size(), 20u);
    const std::vector<std::string> first = {"chuáng", "qián", "míng", "yuè",   "guāng",
                                            "yí",     "shì",  "dì",   "shàng", "shuāng"};
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(syllables[i]->getString(), first[i]);
    }
    const Rect text = area.label()->getBoundingBox();
    for (size_t i = 0; i < syllables.size(); ++i) {
        SCOPED_TRACE(syllables[i]->getString());
        EXPECT_TRUE(syllables[i]->isVisible());
        EXPECT_GT(syllables[i]->getPositionX(), text.minX());
        EXPECT_LT(syllables[i]->getPositionX(), text.maxX());
        if (i % 10) {
            EXPECT_GT(syllables[i]->getPositionX(), syllables[i - 1]->getPositionX())
                << "left to right over the line";
            EXPECT_EQ(syllables[i]->getPositionY(), syllables[i - 1]->getPositionY());
        }
    }
    EXPECT_GT(syllables[0]->getPositionY(), syllables[10]->getPositionY()) << "line 1 above line 2";
    EXPECT_LT(syllables[0]->getFontSize(), area.label()->getFontSize());
}

TEST_F(ReaderPinyinTest, TheLitLineKeepsItsPinyinAboveTheBand) {
    const PoemArea& area = openWithPinyin(1);
    session().wait(1.3);
    ASSERT_EQ(area.litIndex(), 1);
    ASSERT_NE(area.litLine(), nullptr);
    EXPECT_EQ(area.litLine()->getString(), "举头望明月，低头思故乡。");
    for (size_t i = 10; i < 20; ++i) {
        Label* s = area.syllables()[i];
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getParent(), area.litLine()->getParent());
        EXPECT_GT(s->getLocalZOrder(), area.litLine()->getLocalZOrder())
            << "drawn over the lit line";
        EXPECT_GT(s->getPositionY(), area.litLine()->getBoundingBox().maxY() - 1)
            << "over the lit line, not on it";
    }
    // Turned off mid-recitation: the text alone, the line lit again at once.
    ASSERT_TRUE(session().tapNode("btn_pinyin_on.png"));
    EXPECT_TRUE(area.syllables().empty());
    session().wait(0.15);
    ASSERT_NE(area.litLine(), nullptr);
    EXPECT_EQ(area.litLine()->getString(), "举头望明月，低头思故乡。");
}

}  // namespace

namespace {

// Prose: the sentences of a paragraph run on in rows, an empty line ends the
// paragraph, and the sentence recited is lit where it lies, over two rows.
class ProseAreaTest : public AppFixture {
  protected:
    PoemArea area;
    std::shared_ptr<Node> parent = Node::create();

    void build(float boxWidth) {
        startToMenu();
        auto label = Label::createWithSystemFont("", "Arial", 40, Size(boxWidth, 400),
                                                 TextHAlign::Center, TextVAlign::Top);
        area.build(parent.get(), Vec2(0, 0), Size(300, 200), Size(300, 400), 1, 1, label,
                   PoemArea::linesOf("一二三。#四五六七八九。##十百千。", "#"));
        area.showParagraphs();
        area.setLineStarts({0, 1, 2, 3});
    }
    // The lit pieces, top to bottom.
    std::vector<Label*> litPieces() {
        std::vector<Label*> out;
        for (auto& c : area.view()->getInnerContainer()->getChildren()) {
            auto* l = dynamic_cast<Label*>(c.get());
            if (l && l != area.label() && l->isVisible()) {
                out.push_back(l);
            }
        }
        return out;
    }
};

TEST_F(ProseAreaTest, SentencesRunOnInTheirParagraphAndTheRecitedOneIsLitAcrossItsRows) {
    // Eight characters a row at 40 points in a box of 360: one spare for a hanging mark.
    build(360);
    EXPECT_EQ(area.label()->getString(), "一二三。四五六七\n八九。\n\n十百千。");
    area.follow(1.5f);
    const std::vector<Label*> pieces = litPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getString(), "四五六七");
    EXPECT_EQ(pieces[1]->getString(), "八九。");
    EXPECT_GT(pieces[0]->getPositionX(), pieces[1]->getPositionX())
        << "from where it begins in its row";
    EXPECT_GT(pieces[0]->getPositionY(), pieces[1]->getPositionY());
    EXPECT_EQ(pieces[1]->getPositionX(), area.label()->getBoundingBox().minX()) << "left-aligned";
    area.follow(2.5f);
    EXPECT_TRUE(litPieces().empty()) << "the paragraph's end lights nothing";
    area.follow(3.5f);
    ASSERT_EQ(litPieces().size(), 1u);
    EXPECT_EQ(litPieces()[0]->getString(), "十百千。");
}

}  // namespace
