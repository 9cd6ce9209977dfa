/*
 * Drives the poem list screen of the quiz through simulated touches and keys, then reads the
 * result from the node tree, the static fields of the screens and the audio log. The tests cover
 * the look of the cards, their reuse, the scroll position on opening, the ways in and out, and the
 * music. Touch positions are percentages of the 480 x 800 window, so a tap at (50, 45) lands on
 * pixel (240, 360), the middle of the list, where the stored poem's card rests.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/game_util.h"
#include "menu/gate_sence.h"
#include "platform/media/sound_player.h"
#include "platform/ui/button.h"
#include "quiz/quiz_fixture.h"

using namespace stage;

namespace {

// Adds ways to find cards by what they show rather than by index, so the tests see what a player
// would see. The node pointers in a Card are borrowed from the list and hold only while its screen
// is up.
class QuizListTest : public QuizFixture {
  protected:
    struct Card {
        Node* node = nullptr;
        std::string number, title, author;
    };
    Game401GateSence* list() { return screen<Game401GateSence>(); }

    // The cards the list holds now, each with its three labels by their tags.
    std::vector<Card> cards() {
        std::vector<Card> out;
        ListView* view = list()->poemList();
        for (auto& child : view->getInnerContainer()->getChildren()) {
            // A missing label reads as "?", which keeps it apart from a label that is there but
            // empty, as for a poem without texts.
            auto text = [&](int tag) {
                auto* l = dynamic_cast<Label*>(child->getChildByTag(tag));
                return l ? l->getString() : std::string("?");
            };
            out.push_back({child.get(), text(1), text(2), text(3)});
        }
        return out;
    }
    // The card nearest the list's centre and how far off it is, in pixels.
    std::pair<int, float> centred() {
        float listX = centre(list()->poemList()).x;
        int best = 0;
        float off = 1e9f;
        for (auto& c : cards()) {
            float d = std::fabs(centre(c.node).x - listX);
            // Hidden cards are passed over, so the answer is a card the player can see. With none
            // visible the result is poem 0 at 1e9, which matches no real poem.
            if (c.node->isVisible() && d < off) {
                off = d;
                best = std::stoi(c.number);
            }
        }
        return {best, off};
    }
    // Looks the card up by its number label. A poem with no card gives a null node and empty
    // texts, which is why some tests assert the node first.
    Card card(int poem) {
        for (auto& c : cards()) {
            if (c.number == std::to_string(poem)) {
                return c;
            }
        }
        return {};
    }
    // From a quiet menu through the gate's module 2.
    void openFromGate() {
        startToMenu();
        settings().setIntegerForKey("appUseTime_new", 1);
        show([] { return GateSence::createScene(2, true); }, "GateSence");
        session().tap(50, 45);
        // A failed assertion here ends only this helper; the calling test still runs on.
        ASSERT_TRUE(waitForScreen("Game401GateSence"));
    }
};

TEST_F(QuizListTest, FortyCardsWithNumberTitleAndAuthor) {
    openList(1);
    ListView* view = list()->poemList();
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::Horizontal);
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_FLOAT_EQ(view->getItemsMargin(), 10);
    EXPECT_EQ(view->itemCount(), 40u);
    EXPECT_EQ(card(1).title, "静夜思");
    EXPECT_EQ(card(1).author, "李白");
    EXPECT_EQ(card(1).number, "1");
    // A card is 0.45 x 0.4 of its picture (560 x 700).
    Size size = card(1).node->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 252);
    EXPECT_FLOAT_EQ(size.height, 280);
    auto* number = dynamic_cast<Label*>(card(1).node->getChildByTag(1));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getAnchorPoint().x, 0);
    // A tenth of the card's width of 252.
    EXPECT_FLOAT_EQ(number->getPositionX(), 25.2f);
    EXPECT_EQ(number->getFontSize(), 30);
    EXPECT_EQ(number->getFontName(), "fonts/huawenyuanti.ttf");
    EXPECT_EQ(number->getColor(), Color3B(0, 0, 0));
}

TEST_F(QuizListTest, LaysOutTheListAndEachCardsPictureAndLabels) {
    openList(1);
    expectPlaced({"game401_gatebg.png", 240, 400, 1, 1, -1});
    expectPlaced({"btn_fallback.png", 48, 56, 1, 1, 0});
    ListView* view = list()->poemList();
    EXPECT_EQ(view->getContentSize(), Size(480, 300));
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(view->getPosition(), Vec2(240, 360));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1);

    // Card 1 is 252 x 280: its picture at the middle, the labels at fixed
    // fractions of it.
    Node* c = card(1).node;
    ASSERT_NE(c, nullptr);
    Button* button = nullptr;
    for (auto& child : c->getChildren()) {
        // Keeps the first button found and ignores later ones.
        button = button ? button : dynamic_cast<Button*>(child.get());
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalPicture(), "game401_gate_listbg.png");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.4f);
    EXPECT_EQ(button->getPosition(), Vec2(126, 140));
    struct Text {
        int tag;
        float x, y, fontSize, anchorX;
    };
    // As fractions of 252 x 280 these are (0.1, 0.82), (0.51, 0.62) and (0.51, 0.35). The number
    // is anchored at its left edge so it grows to the right, while title and author are centred on
    // their point.
    for (Text t : {Text{1, 25.2f, 229.6f, 30, 0}, Text{2, 128.52f, 173.6f, 40, 0.5f},
                   Text{3, 128.52f, 98, 38, 0.5f}}) {
        SCOPED_TRACE(t.tag);
        auto* l = dynamic_cast<Label*>(c->getChildByTag(t.tag));
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->getPositionX(), t.x, 0.01);
        EXPECT_NEAR(l->getPositionY(), t.y, 0.01);
        EXPECT_EQ(l->getFontSize(), t.fontSize);
        EXPECT_EQ(l->getFontName(), "fonts/huawenyuanti.ttf");
        EXPECT_EQ(l->getColor(), Color3B(0, 0, 0));
        EXPECT_EQ(l->getAnchorPoint(), Vec2(t.anchorX, 0.5f));
        // The labels are children of the card, not of the button, so the uneven 0.45 x 0.4 scale
        // of the picture does not squash the text.
        EXPECT_FLOAT_EQ(l->getScaleX(), 1) << "no scale of its own";
    }
}

TEST_F(QuizListTest, APoemWithoutKeysShowsItsNumberAndTwoEmptyLabels) {
    openList(4);
    Card c = card(4);
    ASSERT_NE(c.node, nullptr);
    EXPECT_EQ(c.number, "4");
    EXPECT_EQ(c.title, "");
    EXPECT_EQ(c.author, "");
}

TEST_F(QuizListTest, ARecycledCardIsRefilledWhole) {
    openList(1);
    // Indices start at 0 and poems at 1, so index 0 is poem 1 and index 3 is poem 4.
    auto row = list()->card(0, nullptr);
    auto text = [&](int tag) { return static_cast<Label*>(row->getChildByTag(tag))->getString(); };
    EXPECT_EQ(text(2), "静夜思");
    // Poem 4 has no texts, which makes it the telling case: a refill that skipped missing texts
    // would leave poem 1's title standing.
    auto reused = list()->card(3, row);
    EXPECT_EQ(reused.get(), row.get());
    EXPECT_EQ(text(1), "4");
    EXPECT_EQ(text(2), "") << "no title left over from poem 1";
    EXPECT_EQ(text(3), "");
    list()->card(1, row);
    EXPECT_EQ(text(1), "2");
    EXPECT_EQ(text(2), "早发白帝城");
}

TEST_F(QuizListTest, OpensCentredOnTheStoredPoem) {
    for (int poem : {1, 17, 40}) {
        SCOPED_TRACE(poem);
        openList(poem);
        auto [centredPoem, off] = centred();
        EXPECT_EQ(centredPoem, poem);
        // Only the middle poem must sit within a pixel of the centre; for the first and last it is
        // enough to be the nearest card.
        if (poem == 17) {
            EXPECT_LT(off, 1);
        }
    }
}

TEST_F(QuizListTest, TheGateOpensItOnTheStoredPoemOrOne) {
    openFromGate();
    // This half runs before any poem is stored, so it shows the default. The second half stores 23
    // and comes in through the gate again.
    EXPECT_EQ(Game401GateSence::itemId, 1);
    EXPECT_EQ(centred().first, 1);
    EXPECT_EQ(count("music", "bgmusic_game401_gate.mp3"), 1);

    settings().setIntegerForKey("itemId_game401", 23);
    show([] { return GateSence::createScene(2, true); }, "GateSence");
    session().tap(50, 45);
    ASSERT_TRUE(waitForScreen("Game401GateSence"));
    EXPECT_EQ(Game401GateSence::itemId, 23);
    auto [centredPoem, off] = centred();
    EXPECT_EQ(centredPoem, 23);
    EXPECT_LT(off, 1);
}

TEST_F(QuizListTest, LiftingOnACardOpensItsQuizThroughAFade) {
    openList(17);
    int before = effects();
    // Press and lift are sent apart so the effect count can be read between them; a card that
    // reacted to the press would fail here.
    session().down(50, 45);
    EXPECT_EQ(effects(), before) << "chosen on the lift only";
    session().up(50, 45);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(transition(), TransitionKind::Fade);
    ASSERT_TRUE(waitForScreen("GameSence401"));
    EXPECT_EQ(GameSence401::id, 17);
    EXPECT_TRUE(GameSence401::changeBgMusic);
}

TEST_F(QuizListTest, SwipingWithoutLiftingOnACardOpensNothing) {
    openList(17);
    int before = effects();
    session().down(50, 45);
    // Eight moves from 48 to 20 percent, about 134 pixels in all, drag the list instead of
    // choosing the card under the finger.
    for (float x = 48; x >= 20; x -= 4) {
        session().move(x, 45);
    }
    session().up(20, 45);
    // A screen change would need time to show, so the name is checked only after a wait.
    session().wait(1.5);
    EXPECT_EQ(session().screenName(), "Game401GateSence");
    EXPECT_EQ(effects(), before);
}

TEST_F(QuizListTest, BackButtonAndBackKeyReturnToTheGateOnTheQuizModule) {
    // Each round must start on the list, so the loop ends by tapping the gate open again. That
    // works because the gate comes back on module 2, the quiz.
    openFromGate();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        int before = effects();
        if (byKey) {
            session().key(6);
        } else {
            // 10 and 7 percent are pixel (48, 56), the place of the back button.
            session().down(10, 7);
            EXPECT_EQ(effects(), before) << "the back button acts on the lift";
            session().up(10, 7);
        }
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), TransitionKind::FlipX);
        ASSERT_TRUE(waitForScreen("GateSence"));
        EXPECT_EQ(GateSence::itemNo, 2);
        EXPECT_TRUE(GateSence::changeBgMusic);
        session().tap(50, 45);
        ASSERT_TRUE(waitForScreen("Game401GateSence"));
    }
}

TEST_F(QuizListTest, MusicStartsOnlyWhileSoundIsOn) {
    startToMenu();
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying()) << "the menu's music";
    // Remembers the length of the log so that only entries made by opening the list are compared,
    // not those of the menu.
    size_t before = platform().audioLog().entries().size();
    openList(1);
    std::vector<std::string> ops;
    const auto& entries = platform().audioLog().entries();
    for (size_t i = before; i < entries.size(); ++i) {
        if (entries[i].channel == "music") {
            ops.push_back(entries[i].op + " " + entries[i].file +
                          (entries[i].loop ? " looped" : ""));
        }
    }
    // The stop entry names no file, hence the space at its end. The exact match also rules out
    // further music entries, such as a volume change.
    EXPECT_EQ(ops, (std::vector<std::string>{"stop ", "play bgmusic_game401_gate.mp3 looped"}))
        << "what played stops first; the volume is left alone";
    // The switch is a static flag that outlives this test, so it is put back before the last
    // check. The count stays at 1 because the second opening, made with sound off, adds no start.
    GameUtil::isSoundOpen = false;
    openList(2);
    GameUtil::isSoundOpen = true;
    EXPECT_EQ(count("music", "bgmusic_game401_gate.mp3"), 1);
}

}  // namespace
