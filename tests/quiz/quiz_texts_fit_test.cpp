// Every quiz title and author the content holds, on its card, on the quiz's
// title plate and in the study mode, at the design size.
#include <gtest/gtest.h>

#include "data/game_counts.h"
#include "platform/ui/widget.h"
#include "quiz/game_sence401_study.h"
#include "quiz/quiz_fixture.h"
#include "quiz/quiz_poem.h"

using namespace stage;

namespace {

// The frame every panel picture draws lies 14 of its pixels in.
constexpr float kFrame = 14;

// The inset shrinks with the picture: at a card's scale of 0.45 x 0.4 the 14 pixels become 6.3 at
// the sides and 5.6 at top and bottom. The result is in the coordinates of the panel's parent.
Rect frameOf(const Node& panel) {
    const Rect b = panel.getBoundingBox();
    const float ix = kFrame * panel.getScaleX(), iy = kFrame * panel.getScaleY();
    return Rect(b.minX() + ix, b.minY() + iy, b.size.width - 2 * ix, b.size.height - 2 * iy);
}

bool inside(const Rect& box, const Rect& area) {
    // Leaves room for float rounding when a box ends exactly on the frame.
    const float e = 0.01f;
    return box.minX() >= area.minX() - e && box.maxX() <= area.maxX() + e &&
           box.minY() >= area.minY() - e && box.maxY() <= area.maxY() + e;
}

// One axis without overlap is enough, and boxes that only touch count as apart.
bool apart(const Rect& a, const Rect& b) {
    return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() ||
           b.maxY() <= a.minY();
}

// Runs against the full content instead of the small fixture, since the longest titles are the
// ones at risk. Boxes are compared in their parent's coordinates, so two nodes can be compared
// only when they share that space.
class QuizTextsFitTest : public QuizFixture {
  protected:
    void SetUp() override {
        if (fullResourceDir().empty()) {
            // Skipping here also keeps the test bodies from running, so none of them starts
            // without content.
            GTEST_SKIP() << "the full resource folder is not built";
        }
        startToMenu(fullResourceDir());
    }

    // A card's picture (its first child that is no label) and its three labels.
    struct Card {
        Node* picture = nullptr;
        Label* number = nullptr;
        Label* title = nullptr;
        Label* author = nullptr;
    };
    // Tells the labels apart by their text, not their tags. A title must therefore keep its exact
    // string when wrapped, without added line breaks, and title and author must differ, or a part
    // stays null and the caller's check fails.
    Card partsOf(Widget& item, int poem) {
        Card c;
        for (auto& child : item.getChildren()) {
            auto* l = dynamic_cast<Label*>(child.get());
            if (!l) {
                if (!c.picture) {
                    c.picture = child.get();
                }
            } else if (l->getString() == std::to_string(poem)) {
                c.number = l;
            } else if (l->getString() == quiz_poem::title(platform().texts(), poem)) {
                c.title = l;
            } else if (l->getString() == quiz_poem::author(platform().texts(), poem)) {
                c.author = l;
            }
        }
        return c;
    }
    void expectFits(Widget& item, int poem) {
        SCOPED_TRACE(quiz_poem::title(platform().texts(), poem));
        Card c = partsOf(item, poem);
        // Stops before null parts are used, but leaves only this helper; the loop goes on with the
        // next poem.
        ASSERT_TRUE(c.picture && c.number && c.title && c.author);
        const Rect frame = frameOf(*c.picture);
        for (Label* l : {c.number, c.title, c.author}) {
            EXPECT_TRUE(inside(l->getBoundingBox(), frame)) << l->getString();
        }
        EXPECT_TRUE(apart(c.title->getBoundingBox(), c.number->getBoundingBox()));
        EXPECT_TRUE(apart(c.title->getBoundingBox(), c.author->getBoundingBox()));
        // Fitting by shrinking alone has a limit: a title that would need less than 28 has to
        // break into two lines instead.
        EXPECT_GE(c.title->getFontSize(), 28) << "no smaller than the floor";
    }
};

TEST_F(QuizTextsFitTest, EveryCardHoldsItsTitleAndAuthor) {
    openList(1);
    auto* list = screen<Game401GateSence>();
    int wrapped = 0;
    for (int index = 0; index < quizPoemCount(platform().texts()); ++index) {
        auto item = list->card(index, nullptr);
        expectFits(*item, index + 1);
        // Only the quiz's own poems are counted, so content added after them cannot change the
        // expected number.
        if (index < kQuizOwnPoems) {
            // A label with a set width is one that wraps; an unwrapped one has width 0. The
            // comparison adds 1 or 0.
            wrapped += partsOf(*item, index + 1).title->getDimensions().width > 0;
        }
    }
    EXPECT_EQ(wrapped, 2) << "of the quiz's own, 九月九日忆山东兄弟 and 黄鹤楼送孟浩然之广陵 in two lines";

    // A card reused from the longest title shows a short one as a fresh card does.
    auto reused = list->card(20, nullptr);
    auto fresh = list->card(0, nullptr);
    // Index 20 left its own size and wrapping on the card, so both must be reset, not just the
    // text. The checks below compare it with a card that was never used before.
    reused = list->card(0, reused);
    expectFits(*reused, 1);
    Card a = partsOf(*reused, 1), b = partsOf(*fresh, 1);
    EXPECT_EQ(a.title->getFontSize(), 40);
    EXPECT_EQ(a.title->getDimensions(), Size());
    EXPECT_EQ(a.title->getBoundingBox(), b.title->getBoundingBox());
    EXPECT_EQ(a.author->getBoundingBox(), b.author->getBoundingBox());
}

TEST_F(QuizTextsFitTest, EveryTitlePlateHoldsItsTitleAndAuthor) {
    for (int poem = 1; poem <= quizPoemCount(platform().texts()); ++poem) {
        const std::string title = quiz_poem::title(platform().texts(), poem);
        SCOPED_TRACE(title);
        openQuiz(poem);
        Node* plate = picture("game401_game_titlebg.png");
        auto titles = named(title);
        auto authors = named(quiz_poem::author(platform().texts(), poem));
        // Each text must be found exactly once; this also guards the [0] accesses below.
        ASSERT_TRUE(plate && titles.size() == 1 && authors.size() == 1);
        const Rect frame = frameOf(*plate);
        const Rect t = titles[0]->getBoundingBox(), a = authors[0]->getBoundingBox();
        EXPECT_TRUE(inside(t, frame));
        EXPECT_TRUE(inside(a, frame));
        EXPECT_TRUE(apart(t, a));
        EXPECT_NEAR(titles[0]->getPositionX(), 240, 0.01) << "centred";
        // The plate has a higher floor than the cards, 44 against 28.
        EXPECT_GE(static_cast<Label*>(titles[0])->getFontSize(), 44);
    }
}

TEST_F(QuizTextsFitTest, EveryStudyRowKeepsClearOfTheButtons) {
    const char* const buttons[] = {"gamestudy_btn_prev.png", "gamestudy_btn_play.png",
                                   "gamestudy_btn_next.png", "gamestudy_btn_back.png"};
    for (int poem = 1; poem <= quizPoemCount(platform().texts()); ++poem) {
        SCOPED_TRACE(quiz_poem::title(platform().texts(), poem));
        show([&] { return GameSence401Study::createScene(poem); }, "GameSence401Study");
        auto* study = screen<GameSence401Study>();
        // Six rows: title, author and the four lines.
        for (int r = 1; r <= 6; ++r) {
            const Rect row = study->row(r)->getBoundingBox();
            // Only the left window edge needs its own check here; towards the right the rows are
            // tested against the buttons.
            EXPECT_GE(row.minX(), 0) << r;
            EXPECT_NEAR(row.midX(), 480 * 0.46, 0.01) << "centred on its column";
            for (const char* b : buttons) {
                Node* button = picture(b);
                ASSERT_NE(button, nullptr) << b;
                EXPECT_TRUE(apart(row, button->getBoundingBox())) << r << " " << b;
            }
        }
    }
}

}  // namespace
