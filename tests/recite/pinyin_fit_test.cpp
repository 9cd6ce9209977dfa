// Every trainer poem's pinyin and number the content holds, at the design size.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "data/game_counts.h"
#include "recite/poem_rows.h"
#include "recite/recite_fixture.h"

using namespace stage;

namespace {

// This colour is how syllables are told from other labels, so it has to match the one the screen
// draws them in.
const Color3B kPinyin{0, 112, 243};

class PinyinFitTest : public ReciteFixture {};

TEST_F(PinyinFitTest, EverySyllableKeepsClearOfItsNeighboursAndTheNumberStaysOnTheBand) {
    if (fullResourceDir().empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    startToMenu(fullResourceDir());
    int shrunk = 0;
    for (int poem = 1, count = trainerPoemCount(platform().texts()); poem <= count; ++poem) {
        SCOPED_TRACE(poem);
        director().replaceScene(GameSence51::createScene(poem));
        session().frame();  // the previous poem's screen has the same name
        ASSERT_TRUE(waitForScreen("GameSence51"));
        auto rows = all<Sprite>(
            [](Sprite& s) { return s.getPictureName() == "game51_game_shi_row_bg.png"; });
        ASSERT_EQ(rows.size(), 6u);

        // The syllables of each row, by the row background they lie on.
        std::map<Sprite*, std::vector<Label*>> byRow;
        for (Label* l : all<Label>([](Label& l) { return l.getColor() == kPinyin; })) {
            for (Sprite* row : rows) {
                // The label's position and the row's box are compared directly, which needs both
                // in the same coordinates. A label over no row is left out here without a failure.
                if (row->getBoundingBox().containsPoint(l->getPosition())) {
                    byRow[row].push_back(l);
                }
            }
        }
        ASSERT_EQ(byRow.size(), 6u) << "pinyin over every row";
        for (auto& [row, syllables] : byRow) {
            // Neighbours are compared by index below, so the labels must first run from left to
            // right.
            std::sort(syllables.begin(), syllables.end(),
                      [](Label* a, Label* b) { return a->getPositionX() < b->getPositionX(); });
            std::vector<Label*> shown;
            // Empty syllables, such as the one over a punctuation mark, have nothing to draw and
            // would distort the gaps.
            std::copy_if(syllables.begin(), syllables.end(), std::back_inserter(shown),
                         [](Label* l) { return !l->getString().empty(); });
            for (size_t i = 0; i < shown.size(); ++i) {
                const Rect box = shown[i]->getBoundingBox();
                EXPECT_GE(box.minX(), row->getBoundingBox().minX()) << shown[i]->getString();
                EXPECT_LE(box.maxX(), row->getBoundingBox().maxX()) << shown[i]->getString();
                // A row shrinks as a whole, so its first syllable sets the size for the rest.
                EXPECT_EQ(shown[i]->getFontSize(), shown[0]->getFontSize()) << "one size a row";
                EXPECT_GE(shown[i]->getFontSize(), 24);
                if (i > 0) {
                    // The gap must be 4, less 0.01 for rounding: after a box ending at 100, the
                    // next may start at 103.99.
                    EXPECT_GE(box.minX() - shown[i - 1]->getBoundingBox().maxX(), 4 - 0.01)
                        << shown[i - 1]->getString() << " " << shown[i]->getString();
                }
            }
            // Adds 1 for a row below the full size of 36: a row at 30 counts, a row at 36 does
            // not.
            shrunk += !shown.empty() && shown[0]->getFontSize() < 36;
        }

        // The number: on the board's dark band, clear of the title's row drawn over it.
        auto board =
            all<Sprite>([](Sprite& s) { return s.getPictureName() == "game51_game_shi_bg.png"; });
        auto number = all<Label>([&](Label& l) {
            return l.getString() == std::to_string(poem) && l.getColor() == Color3B::white();
        });
        ASSERT_TRUE(board.size() == 1 && number.size() == 1);
        const Rect box = number[0]->getBoundingBox();
        const Rect top = board[0]->getBoundingBox();
        // The y axis points up, so the title's row is the one with the greatest y.
        Sprite* title = *std::max_element(rows.begin(), rows.end(), [](Sprite* a, Sprite* b) {
            return a->getPositionY() < b->getPositionY();
        });
        EXPECT_LE(box.maxY(), top.maxY());
        // The 28 is in the board's own units; at a scale of 2 the number must stay within 56 of
        // the top edge.
        EXPECT_GE(box.minY(), top.maxY() - 28 * board[0]->getScaleY()) << "on the band";
        EXPECT_GE(box.minY(), title->getBoundingBox().maxY()) << "not under the title's row";
    }
    // Without a single shrunk row, the checks on size would have passed without ever meeting a
    // tight row.
    EXPECT_GT(shrunk, 0) << "long syllables somewhere give way (江上渔者's title)";
}

}  // namespace
