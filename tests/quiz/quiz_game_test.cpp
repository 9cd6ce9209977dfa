/*
 * Plays the quiz screen of a booted app through touches, keys and frames, and checks what the
 * player would see and hear. Each test opens a poem, drags loose characters onto cells, then
 * compares the quiz's own state (filled cells, wrong characters, tags, colours) with the running
 * scene's nodes and the log of sounds played. Judging depends on order: a cell must be free before
 * a drop on it counts, and the result panel comes only once every cell holds its right character.
 * Positions are written for a window of 480 by 800 with y growing upwards, except in the last
 * test, which starts a larger one.
 */
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/game_util.h"
#include "app/slot_shuffle.h"
#include "menu/gate_sence.h"
#include "platform/base/wall_clock.h"
#include "platform/media/sound_player.h"
#include "quiz/quiz_fixture.h"

using namespace stage;

namespace {

// The colour tells a loose character's state: kLoose while it waits in the pool, kWhite once it is
// locked into its cell. Title texts are kWhite too.
const Color3B kLoose(247, 245, 208);
const Color3B kWhite(255, 255, 255);

// Adds to the quiz fixture a poem with known repeated characters and small checks for positions,
// colours, marks and sounds.
class QuizGameTest : public QuizFixture {
  protected:
    // The quiz of poem 1 (静夜思): cells 3 and 14 take 明, 4 and 15 月, 12 and 17 头.
    void openJingYeSi() {
        // The expectations after this pin down the text that tests below address by cell number.
        // If the fixture poem changed, they would fail here first and not in some later drop.
        openQuiz(1);
        ASSERT_EQ(quiz()->grid().cellCount(), 20);
        ASSERT_EQ(quiz()->answers().at(3), "明");
        ASSERT_EQ(quiz()->answers().at(14), "明");
    }
    // A loose character that is wrong for `cell`.
    int wrongSlotFor(int cell) {
        // Compares characters, not slot numbers, so neither copy of a repeated character counts as
        // wrong: for cell 3 both slots showing 明 are passed over. It ignores tags, so call it
        // while the characters are still loose. 0 means none was found, as slots count from 1.
        for (int k = 1; k <= quiz()->grid().cellCount(); ++k) {
            if (quiz()->choices().at(k) != quiz()->answers().at(cell)) {
                return k;
            }
        }
        return 0;
    }
    // Touch points pass through window percents: a fraction of a pixel off.
    void expectAt(Node* n, Vec2 p) {
        EXPECT_NEAR(n->getPositionX(), p.x, 0.01);
        EXPECT_NEAR(n->getPositionY(), p.y, 0.01);
    }
    static bool inside(const Rect& box, const Rect& area) {
        // Edges count as inside, so a box that just touches the border of the area still passes.
        return box.minX() >= area.minX() && box.maxX() <= area.maxX() &&
               box.minY() >= area.minY() && box.maxY() <= area.maxY();
    }
    // A colour of its own: neither a loose character's nor a locked one's.
    static bool markedWrong(const Label* l) {
        // Defined by exclusion, so the exact colour of a wrong character can change without
        // touching the tests, as long as it differs from the two others.
        return l->getColor() != kLoose && l->getColor() != kWhite;
    }
    // Wrong-answer marks on the screen now.
    int marks() { return pictures("game401_answer_wrong.png"); }
    std::vector<std::string> effectsSince(size_t from) {
        // `from` is the number of effects logged before an action, so the result holds just the
        // effects that action added, in playing order. Capping it at the log's length keeps the
        // start iterator within range and gives an empty list when nothing was added.
        auto all = played("effect");
        return std::vector<std::string>(all.begin() + long(std::min(from, all.size())), all.end());
    }
};

TEST_F(QuizGameTest, BuildsTheGridOfTheLineLength) {
    struct Case {
        int poem, perLine;
        float scale, font;
    };
    // Five and seven characters a line each have their own cell scale and font size. Every poem
    // has four lines here, so the loop below visits 20 and then 28 cells.
    for (Case c : {Case{1, 5, 0.6f, 60}, Case{2, 7, 0.52f, 50}}) {
        SCOPED_TRACE(c.poem);
        openQuiz(c.poem);
        GameSence401* q = quiz();
        ASSERT_EQ(q->grid().perLine(), c.perLine);
        for (int k = 1; k <= 4 * c.perLine; ++k) {
            Sprite* cell = q->cellPicture(k);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getPictureName(), "game401_font_bg.png");
            EXPECT_EQ(cell->getTag(), k);
            EXPECT_FLOAT_EQ(cell->getScaleX(), c.scale);
            EXPECT_FLOAT_EQ(cell->getScaleY(), c.scale);
            EXPECT_EQ(cell->getLocalZOrder(), 0);
            // The grid answers in percent of the window. Column two of five is at 30 %, which
            // makes 480 * 30 / 100 = 144 pixels.
            EXPECT_NEAR(cell->getPositionX(), 480 * q->grid().cellX(k) / 100, 0.01);
            EXPECT_NEAR(cell->getPositionY(), 800 * q->grid().cellY(k) / 100, 0.01);
            Label* l = q->looseCharacter(k);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->getFontSize(), c.font);
            EXPECT_EQ(l->getFontName(), "fonts/huawenyuanti.ttf");
            EXPECT_EQ(l->getLocalZOrder(), 0);
            EXPECT_EQ(l->getTag(), 1);
            EXPECT_EQ(l->getColor(), kLoose);
            EXPECT_FLOAT_EQ(l->getScaleX(), 0.5f);
            // choices() is the shuffled order of answers(), so slot k in general shows another
            // character than the one cell k wants, although both stand in the same column.
            EXPECT_EQ(l->getString(), q->choices().at(k));
            EXPECT_NEAR(l->getPositionX(), cell->getPositionX(), 0.01) << "same column";
            EXPECT_NEAR(l->getPositionY(), 800 * q->grid().looseY(k) / 100, 0.01);
            EXPECT_FALSE(q->filled().at(k));
        }
    }
    // The last quiz opened is poem 2, so these are its first cell and its last, 4 * 7 = 28.
    EXPECT_EQ(quiz()->answers().at(1), "朝");
    EXPECT_EQ(quiz()->answers().at(28), "山");
}

TEST_F(QuizGameTest, LaysOutTheBottomButtonsAndTheTitlePlate) {
    openJingYeSi();
    // The bottom row stands at 15, 38.5, 61.5 and 85 % of the width and 7 % of the height: 480 *
    // 0.385 = 184.8 and 800 * 0.07 = 56. Other tests tap the same buttons by these percents, so a
    // moved button has to be changed there as well.
    const Placed placed[] = {
        {"game401_gamebg.png", 240, 400, 1, 1, -1},
        {"game401_gamebtn_back.png", 72, 56, 0.5f, 0.5f, 3},
        {"game401_btn_prev.png", 184.8f, 56, 0.5f, 0.5f, 0},
        {"game401_btn_answer.png", 295.2f, 56, 0.5f, 0.5f, 0},
        {"game401_btn_next.png", 408, 56, 0.5f, 0.5f, 0},
        {"game401_game_titlebg.png", 240, 672, 0.8f, 0.35f, 0},
        {"1", 9.6f, 700, 0.5f, 0.5f, 0},
        {"静夜思", 240, 672, 0.5f, 0.5f, 0},
    };
    for (const Placed& p : placed) {
        expectPlaced(p);
    }
    // The author keeps its column at 90 %, lifted from 81 % to stand on the
    // plate's frame (14 of its 200 pixels up, at scale 0.35: 641.9) instead of across it.
    auto author = named("李白");
    // The author is checked apart from the table because its height follows from its bounding box
    // and not from a fixed y.
    ASSERT_EQ(author.size(), 1u);
    EXPECT_NEAR(author[0]->getPositionX(), 432, 0.01);
    // 637 is the plate's lower edge: its centre is at 672 and half of its 200 pixels at scale 0.35
    // is 35.
    EXPECT_NEAR(author[0]->getBoundingBox().minY(), 637 + 14 * 0.35f, 0.01);
    EXPECT_FLOAT_EQ(author[0]->getScaleX(), 0.5f);
    struct Text {
        const char* text;
        float fontSize, anchorX;
    };
    // The number is anchored at its left edge, so it grows to the right from x 9.6 however many
    // digits it has. The other two stay centred on their columns.
    for (Text t : {Text{"1", 30, 0}, Text{"静夜思", 66, 0.5f}, Text{"李白", 40, 0.5f}}) {
        SCOPED_TRACE(t.text);
        auto found = named(t.text);
        ASSERT_EQ(found.size(), 1u);
        auto* l = dynamic_cast<Label*>(found.front());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getFontSize(), t.fontSize);
        EXPECT_EQ(l->getFontName(), "fonts/huawenyuanti.ttf");
        EXPECT_EQ(l->getColor(), kWhite);
        EXPECT_EQ(l->getAnchorPoint(), Vec2(t.anchorX, 0.5f));
    }
}

TEST_F(QuizGameTest, TheListAndTheQuizScheduleTheirHooks) {
    openList(1);
    EXPECT_TRUE(platform().scheduler().isScheduled(screen<Game401GateSence>(), "periodic"));
    openQuiz(1);
    EXPECT_TRUE(platform().scheduler().isScheduled(quiz(), "periodic"));
}

TEST_F(QuizGameTest, ShufflesTheLooseCharactersFromTheWallClockSeed) {
    startToMenu();
    session().wait(3.3);  // some other second than the boot's
    const unsigned seed = unsigned(wallClockSeconds());
    // The scene is built directly instead of through openQuiz, with no frame between reading the
    // clock and building. A frame in between could move the clock to the next second, and the seed
    // would no longer match.
    director().replaceScene(GameSence401::createScene(2, true));
    session().frame();
    ASSERT_TRUE(waitForScreen("GameSence401"));

    auto expected = quiz()->answers();
    // Repeats the shuffle on a copy of the answers. Seeding must come right before it: one more
    // std::rand() call in between would shift the whole sequence and give another order.
    std::srand(seed);
    shuffleSlots(expected, 28, [] { return std::rand(); });
    EXPECT_EQ(quiz()->choices(), expected);
    // Without this check, a shuffle that left everything in place on both sides would pass.
    EXPECT_NE(quiz()->choices(), quiz()->answers());
}

TEST_F(QuizGameTest, StoresThePoemOnEveryBuildSoTheListOpensOnIt) {
    openQuiz(12);
    // The default of -1 is no poem number, so a missing setting cannot be taken for a stored one.
    EXPECT_EQ(settings().getIntegerForKey("itemId_game401", -1), 12);
    session().key(6);
    EXPECT_EQ(transition(), TransitionKind::FadeDownTiles);
    ASSERT_TRUE(waitForScreen("Game401GateSence"));
    EXPECT_EQ(Game401GateSence::itemId, 12);
    // Later, and from the gate's quiz module too.
    show([] { return GateSence::createScene(2, true); }, "GateSence");
    // This time the list is reached from the gate, with no quiz left just before, and must still
    // open on the poem played last.
    session().tap(50, 45);
    ASSERT_TRUE(waitForScreen("Game401GateSence"));
    EXPECT_EQ(Game401GateSence::itemId, 12);
    openQuiz(3);
    EXPECT_EQ(settings().getIntegerForKey("itemId_game401", -1), 3);
}

TEST_F(QuizGameTest, ADropBetweenTwoCellsJudgesTheFirstInCellOrder) {
    openJingYeSi();
    // Halfway between cell 1 (床) and the cell below it, 6 (疑): both are touched.
    Vec2 between = (centre(quiz()->cellPicture(1)) + centre(quiz()->cellPicture(6))) * 0.5f;
    int yi = movableSlotOf("疑");
    ASSERT_NE(yi, 0);
    size_t before = played("effect").size();
    drag(centre(quiz()->looseCharacter(yi)), between);
    // The pick-up plays the button effect and the drop adds exactly one verdict, although two
    // cells were touched. 疑 would have been right for cell 6, so a wrong verdict shows that cell 1
    // decided.
    EXPECT_EQ(effectsSince(before),
              (std::vector<std::string>{"ef_btn.mp3", "game401_answer_wrong.mp3"}));
    EXPECT_FALSE(quiz()->filled().at(6)) << "cell 1 was judged, not cell 6";
    Node* mark = picture("game401_answer_wrong.png");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), quiz()->cellPicture(1)->getPosition());
    Label* wrong = quiz()->looseCharacter(yi);
    EXPECT_EQ(quiz()->wrongIn(1), wrong);
    EXPECT_TRUE(inside(wrong->getBoundingBox(), quiz()->cellPicture(1)->getBoundingBox()))
        << "drawn into the cell it was judged in, off the one below";

    // Taken out to its empty slot, it frees the cell for the right one.
    const Vec2 slot(480 * quiz()->grid().cellX(yi) / 100, 800 * quiz()->grid().looseY(yi) / 100);
    // The pool place is worked out from the grid's percents for slot `yi`, since the character
    // itself now lies in cell 1. The drag starts at its present centre, which is no longer the
    // point where it was dropped.
    drag(centre(wrong), slot);
    EXPECT_EQ(quiz()->wrongIn(1), nullptr);
    int chuang = movableSlotOf("床");
    before = played("effect").size();
    // The same point again, now with the character cell 1 wants. It can only be judged right
    // because the wrong one was taken out first.
    drag(centre(quiz()->looseCharacter(chuang)), between);
    EXPECT_EQ(effectsSince(before),
              (std::vector<std::string>{"ef_btn.mp3", "game401_answer_right.mp3"}));
    EXPECT_TRUE(quiz()->filled().at(1));
}

TEST_F(QuizGameTest, AWrongDropIsMarkedLeftWhereItFellAndCanBeTakenAgain) {
    openJingYeSi();
    // Wrong for cell 8, and not the character that fills cell 1 below.
    int slot = 0;
    for (int k = 1; k <= quiz()->grid().cellCount() && slot == 0; ++k) {
        const std::string& c = quiz()->choices().at(k);
        if (c != quiz()->answers().at(8) && c != quiz()->answers().at(1)) {
            slot = k;
        }
    }
    ASSERT_NE(slot, 0);
    Label* l = quiz()->looseCharacter(slot);
    // A few pixels off the centre, so that staying where it fell can be told from snapping onto
    // the cell.
    Vec2 target = centre(quiz()->cellPicture(8)) + Vec2(3, -2);
    const Vec2 home = l->getPosition();
    drag(centre(l), target);
    EXPECT_EQ(count("effect", "game401_answer_wrong.mp3"), 1);
    expectAt(l, target);
    EXPECT_EQ(l->getTag(), 1);
    EXPECT_TRUE(markedWrong(l));
    EXPECT_EQ(quiz()->wrongIn(8), l);
    EXPECT_EQ(l->getLocalZOrder(), 3) << "raised when picked up";
    EXPECT_FALSE(quiz()->filled().at(8));

    // The mark: at the cell, a quarter of its picture, above the grid; it blinks and goes.
    Sprite* mark = dynamic_cast<Sprite*>(picture("game401_answer_wrong.png"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), quiz()->cellPicture(8)->getPosition());
    EXPECT_FLOAT_EQ(mark->getScaleX(), 0.25f);
    EXPECT_EQ(mark->getLocalZOrder(), 2);
    bool hidden = false;
    // The picture is looked up before each use of `mark`, because the node leaves the scene when
    // its blinking ends and the pointer must not be read after that.
    for (int i = 0; i < 40 && picture("game401_answer_wrong.png"); ++i) {
        hidden = hidden || !mark->isVisible();
        session().frame();
    }
    EXPECT_TRUE(hidden) << "it blinks";
    session().wait(0.3);
    EXPECT_EQ(picture("game401_answer_wrong.png"), nullptr) << "gone after 1.2 s";
    EXPECT_TRUE(markedWrong(l)) << "the character still says it is wrong";
    EXPECT_TRUE(l->isVisible());

    // Taken out of its cell and dropped anywhere but a free cell, it goes to
    // its own place in the pool, loose again, and nothing is judged.
    const Vec2 filledCell = centre(quiz()->cellPicture(1));
    dropOn(movableSlotOf("床"), 1);
    ASSERT_TRUE(quiz()->filled().at(1));
    const Vec2 offEveryCell(240, 110);
    // The last drop misses the pool place by (4, 3), so arriving exactly at `home` shows that the
    // character is put there and does not just stay where it fell.
    for (const Vec2 drop : {offEveryCell, filledCell, home + Vec2(4, 3)}) {
        SCOPED_TRACE(testing::Message() << "dropped at " << drop.x << ", " << drop.y);
        // Each pass first puts the character back into cell 8, since the drop of the pass before
        // has freed that cell. This also plays the wrong-answer effect, so the count below is
        // taken only afterwards.
        drag(centre(l), target);
        ASSERT_EQ(quiz()->wrongIn(8), l);
        const int wrongSounds = count("effect", "game401_answer_wrong.mp3");
        drag(target, drop);
        expectAt(l, home);
        EXPECT_EQ(l->getColor(), kLoose);
        EXPECT_EQ(quiz()->wrongIn(8), nullptr) << "the cell is free";
        EXPECT_EQ(count("effect", "game401_answer_wrong.mp3"), wrongSounds);
    }
    // One of the three drops, the one on filled cell 1, plays this effect. It is not the
    // game401_answer_wrong.mp3 of a judged drop, whose count stays the same.
    EXPECT_EQ(count("effect", "game401_wrong.mp3"), 1) << "the filled cell still says so";
}

TEST_F(QuizGameTest, ACancelledDragIsNotJudgedAndTheNextTouchLeavesItAlone) {
    openJingYeSi();
    int slot = movableSlotOf("床");
    Label* l = quiz()->looseCharacter(slot);
    const Vec2 from = l->getPosition();
    Vec2 cell = centre(quiz()->cellPicture(1));
    down(centre(l));
    move(cell);
    // The touch is cancelled while 床 is over cell 1, its right cell. Were a cancel handled like a
    // lifted finger, the cell would be filled.
    platform().events().touchCancelled(1);
    session().frame();
    EXPECT_FALSE(quiz()->filled().at(1));
    expectAt(l, from);

    size_t before = played("effect").size();
    // If the quiz still held the cancelled character, this second touch would carry it along or
    // have it judged.
    drag(Vec2(240, 110), Vec2(300, 120));  // a touch on no character
    EXPECT_TRUE(effectsSince(before).empty());
    expectAt(l, from);
    EXPECT_FALSE(quiz()->filled().at(1));
}

TEST_F(QuizGameTest, ARightDropLocksTheCharacterIntoItsCell) {
    openJingYeSi();
    int slot = movableSlotOf("床");
    Label* l = quiz()->looseCharacter(slot);
    Vec2 cell = quiz()->cellPicture(1)->getPosition();
    // Dropped 8 pixels off in both directions, so the later equality with the cell's position
    // proves that the character was moved there.
    drag(centre(l), cell + Vec2(8, 8));
    EXPECT_TRUE(quiz()->filled().at(1));
    EXPECT_EQ(l->getTag(), 0);
    EXPECT_EQ(l->getColor(), kWhite);
    EXPECT_NE(picture("game401_answer_right.png"), nullptr);
    session().wait(1.1);
    EXPECT_EQ(l->getPosition(), cell) << "moved onto the cell in 1 s";

    // A locked character cannot be picked up: touching it plays nothing and moves nothing.
    int before = effects();
    // The locked character lies right under the finger here. Its tag of 0 is what sets it apart
    // from one that can be picked up.
    drag(cell, Vec2(240, 110));
    EXPECT_EQ(effects(), before);
    EXPECT_EQ(l->getPosition(), cell);
}

TEST_F(QuizGameTest, ARightCharacterOnAFilledCellChangesNothing) {
    openJingYeSi();
    int first = movableSlotOf("明");
    // The search goes on after `first`, so this finds the other copy. Both are looked up before
    // any drop, while both are still loose.
    int second = movableSlotOf("明", first);
    ASSERT_NE(second, 0);
    dropOn(first, 3);
    ASSERT_TRUE(quiz()->filled().at(3));

    Label* other = quiz()->looseCharacter(second);
    const Vec2 from = other->getPosition();
    Vec2 target = centre(quiz()->cellPicture(3));
    size_t before = played("effect").size();
    drag(centre(other), target);
    // The character would be right for cell 3, but a filled cell refuses it with
    // game401_wrong.mp3. It is not judged, so no mark appears and its colour and tag stay as they
    // were.
    EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"ef_btn.mp3", "game401_wrong.mp3"}));
    EXPECT_EQ(other->getTag(), 1);
    EXPECT_EQ(other->getColor(), kLoose);
    expectAt(other, from);  // back where it was picked up, not over the locked one
    EXPECT_EQ(pictures("game401_answer_wrong.png"), 0);

    // A character that occurs twice fits either of its cells.
    dropOn(second, 14);
    // The refused character is still usable: the second 明 has its place in cell 14.
    EXPECT_TRUE(quiz()->filled().at(14));
    EXPECT_EQ(other->getTag(), 0);
}

TEST_F(QuizGameTest, ADropWithNoPlaceToRestGoesBackWhereItWasPickedUp) {
    openJingYeSi();
    // Cell 2 holds a wrong character, cell 1 its right one.
    int wrong = wrongSlotFor(2);
    Label* lying = quiz()->looseCharacter(wrong);
    dropOn(wrong, 2);
    ASSERT_EQ(quiz()->wrongIn(2), lying);
    fillCells(1, 1);
    session().wait(1.1);

    // The character that cell 2 really wants is used, so its refusal there comes from the cell
    // being taken and not from a wrong answer.
    int slot = movableSlotOf(quiz()->answers().at(2));
    ASSERT_NE(slot, 0);
    Label* l = quiz()->looseCharacter(slot);
    const Vec2 from = l->getPosition();
    Label* other = nullptr;
    for (int k = 1; k <= quiz()->grid().cellCount() && !other; ++k) {
        Label* c = quiz()->looseCharacter(k);
        // Picks a third character that is still loose, neither the one being dragged nor the one
        // lying in cell 2, to serve as an obstacle.
        other = c != l && c != lying && c->getTag() != 0 ? c : nullptr;
    }
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* where;
        Vec2 to;
        const char* effect;  // after the pick-up's button effect
    };
    const Case cases[] = {
        {"the back button", Vec2(72, 56), nullptr},
        {"the previous button", Vec2(184.8f, 56), nullptr},
        {"the study button", Vec2(295.2f, 56), nullptr},
        {"the next button", Vec2(408, 56), nullptr},
        {"the title plate", Vec2(240, 672), nullptr},
        {"another loose character", other->getPosition(), nullptr},
        {"a cell holding a wrong character", centre(quiz()->cellPicture(2)), "game401_wrong.mp3"},
        {"a filled cell", centre(quiz()->cellPicture(1)), "game401_wrong.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        size_t before = played("effect").size();
        // Each drag starts at the original place, so a pass works only if the pass before brought
        // the character back there.
        drag(from, c.to);
        std::vector<std::string> want{"ef_btn.mp3"};
        if (c.effect) {
            // Only drops on a taken cell add a second effect. Over buttons, the title plate or
            // another character, the pick-up's effect is the only one.
            want.push_back(c.effect);
        }
        EXPECT_EQ(effectsSince(before), want);
        expectAt(l, from);
        EXPECT_EQ(l->getColor(), kLoose);
        EXPECT_EQ(l->getTag(), 1);
        // The finger is lifted right over a button in the first four cases. A drag that began on a
        // character must not press it.
        EXPECT_FALSE(director().isInTransition()) << "no button pressed";
        EXPECT_EQ(quiz()->wrongIn(2), lying) << "the character lying there stays";
    }
    EXPECT_EQ(session().screenName(), "GameSence401");
    EXPECT_EQ(marks(), 0);
}

TEST_F(QuizGameTest, AFullGridWithWrongCharactersBlinksThemAgainAndCanStillBeSolved) {
    openJingYeSi();
    ASSERT_EQ(quiz()->answers().at(19), "故");
    ASSERT_EQ(quiz()->answers().at(20), "乡");
    // Leaves cells 19 and 20 free, with just 故 and 乡 loose. Each of them is then dropped on the
    // other's cell.
    fillCells(1, 18);
    session().wait(1.3);
    Label* gu = quiz()->looseCharacter(movableSlotOf("故"));
    Label* xiang = quiz()->looseCharacter(movableSlotOf("乡"));
    const Vec2 guSlot = gu->getPosition();

    // One wrong with a cell still free: its own mark only.
    drag(gu->getPosition(), centre(quiz()->cellPicture(20)));
    EXPECT_EQ(marks(), 1);
    session().wait(1.3);
    ASSERT_EQ(marks(), 0);

    // The second wrong fills the grid: both marked and blinking again.
    drag(xiang->getPosition(), centre(quiz()->cellPicture(19)));
    EXPECT_EQ(count("effect", "game401_answer_wrong.mp3"), 2);
    // 18 right and 2 wrong characters now take all 20 cells. Cell 20's first mark was already
    // gone, so the second mark counted here is a new one for the same character.
    EXPECT_EQ(marks(), 2) << "a mark on each wrong cell, the new one's and one again";
    bool guHid = false, xiangHid = false;
    // Visibility is sampled after every frame and remembered, because a blink may fall between any
    // two checks and the two characters need not be hidden at the same moment.
    for (int i = 0; i < 48; ++i) {
        session().frame();
        guHid = guHid || !gu->isVisible();
        xiangHid = xiangHid || !xiang->isVisible();
    }
    EXPECT_TRUE(guHid && xiangHid) << "both characters blink";
    EXPECT_TRUE(gu->isVisible() && xiang->isVisible()) << "and show again";
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(markedWrong(gu) && markedWrong(xiang));
    EXPECT_FALSE(quiz()->isResultShown());

    // Never stuck: one out to a free place, the other onto its cell, then the last.
    drag(gu->getPosition(), guSlot);
    drag(xiang->getPosition(), centre(quiz()->cellPicture(20)));
    // The order matters: moving 故 out freed cell 20 for 乡, and moving 乡 there freed cell 19. Only
    // now can 故 be judged there, and as the twentieth right character it ends the game.
    drag(gu->getPosition(), centre(quiz()->cellPicture(19)));
    EXPECT_TRUE(quiz()->isResultShown());
    EXPECT_EQ(count("effect", "game401_gate_success.mp3"), 1);
}

TEST_F(QuizGameTest, TheLastRightDropShowsTheResultAndEndsThePlay) {
    openJingYeSi();
    // Stops one short of the end, so that the effects compared below come from the last drop
    // alone.
    fillCells(1, 19);
    ASSERT_FALSE(quiz()->isResultShown());
    EXPECT_EQ(count("effect", "game401_gate_success.mp3"), 0);
    size_t before = played("effect").size();
    fillCells(20, 20);
    EXPECT_EQ(effectsSince(before),
              (std::vector<std::string>{"ef_btn.mp3", "game401_answer_right.mp3",
                                        "game401_gate_success.mp3"}));
    EXPECT_TRUE(quiz()->isAnswerFinish());
    EXPECT_TRUE(quiz()->isResultShown());

    for (const char* bottom : {"game401_gamebtn_back.png", "game401_btn_prev.png",
                               "game401_btn_answer.png", "game401_btn_next.png"}) {
        int shown = 0;
        node_query::forEach(director().getRunningScene(), [&](Node& n) {
            auto* s = dynamic_cast<Sprite*>(&n);
            // Counts visible sprites by picture name. For the back button the hidden bottom one
            // adds nothing and the panel's adds one, while the other three must come to 0.
            shown += s && s->getPictureName() == bottom && s->isEffectivelyVisible();
        });
        // The result panel's own back button shares the bottom one's picture.
        EXPECT_EQ(shown, std::string(bottom) == "game401_gamebtn_back.png" ? 1 : 0) << bottom;
    }
    const Placed panel[] = {
        {"resultbg.png", 240, 400, 1, 1, 3},
        {"game401_gamebtn_refresh.png", 184.8f, 56, 0.5f, 0.5f, 3},
        {"game401_gamebtn_study.png", 295.2f, 56, 0.5f, 0.5f, 3},
        {"game401_gamebtn_next.png", 408, 56, 0.5f, 0.5f, 3},
    };
    for (const Placed& p : panel) {
        expectPlaced(p);
    }
    // The panel's back button: the bottom one's picture, above the panel.
    auto backs = named("game401_gamebtn_back.png");
    ASSERT_EQ(backs.size(), 2u);
    // named() lists nodes in draw order, so the first is the bottom row's button, now hidden, and
    // the second is the panel's.
    EXPECT_FALSE(backs[0]->isVisible());
    EXPECT_TRUE(backs[1]->isVisible());
    EXPECT_EQ(backs[1]->getLocalZOrder(), 3);
    EXPECT_NEAR(backs[1]->getPositionX(), 72, 0.01);
    EXPECT_NEAR(backs[1]->getPositionY(), 56, 0.01);
    EXPECT_FLOAT_EQ(backs[1]->getScaleX(), 0.5f);

    // The win seal turns once, shrinks to a tenth and grows back.
    Node* win = picture("game401_img_win.png");
    ASSERT_NE(win, nullptr);
    EXPECT_NEAR(win->getPositionX(), 240, 0.01);
    EXPECT_NEAR(win->getPositionY(), 216, 0.01);
    EXPECT_EQ(win->getLocalZOrder(), 3);
    float smallest = 1;
    for (int i = 0; i < 80; ++i) {
        session().frame();
        // Keeps the smallest scale seen. The seal is sampled once a frame and may pass its lowest
        // point between two samples, hence the tolerance of 0.02 around a tenth.
        smallest = std::min(smallest, win->getScaleX());
        if (i == 36) {
            EXPECT_NEAR(win->getRotation(), 360, 1) << "turned once in 0.9 s";
        }
    }
    EXPECT_NEAR(smallest, 0.1, 0.02);
    EXPECT_NEAR(win->getScaleX(), 1, 0.01);

    // Touches off the result buttons do nothing, on a character or elsewhere;
    // the panel alone stops it, not only the locks.
    Label* first = quiz()->looseCharacter(1);
    // Tag 1 is the mark of a movable character, so this undoes the lock set by the right drop and
    // leaves the open panel as the only thing that can stop the drag.
    first->setTag(1);
    const Vec2 lies = first->getPosition();
    int effectsBefore = effects();
    drag(lies, Vec2(240, 110));
    EXPECT_EQ(first->getPosition(), lies);
    session().tap(50, 50);
    session().tap(50, 30);
    EXPECT_EQ(effects(), effectsBefore);
    EXPECT_EQ(session().screenName(), "GameSence401");
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(QuizGameTest, ResultButtonsRetryMoveOnAndGoBack) {
    struct Case {
        const char* button;
        int poem;
        TransitionKind kind;
        const char* screen;
        int music;  // quiz music plays the button adds
    };
    const Case cases[] = {
        {"game401_gamebtn_refresh.png", 40, TransitionKind::SplitCols, "GameSence401", 1},
        {"game401_gamebtn_next.png", 1, TransitionKind::RotoZoom, "GameSence401", 1},
        {"game401_gamebtn_back.png", 40, TransitionKind::FadeDownTiles, "Game401GateSence", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Opened without music, so the play counted further down and the flag found set after it
        // come from the button.
        openQuiz(3, false);
        fillCells(1, 20);
        ASSERT_TRUE(quiz()->isResultShown());
        // Set after the grid is solved and before the button is tapped. The buttons go by this
        // number: retry keeps 40, next wraps from 40 to 1, and back opens the list on 40 although
        // poem 3 was on the screen.
        GameSence401::id = 40;  // as if poem 40 had been played
        int music = count("music", "bgmusic_game401.mp3");
        int before = effects();
        ASSERT_TRUE(session().tapNode(c.button));
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), c.kind);
        ASSERT_TRUE(waitForScreen(c.screen));
        EXPECT_EQ(count("music", "bgmusic_game401.mp3"), music + c.music);
        if (std::string(c.screen) == "GameSence401") {
            EXPECT_EQ(GameSence401::id, c.poem);
            EXPECT_TRUE(GameSence401::changeBgMusic);
            EXPECT_FALSE(quiz()->isResultShown()) << "a new quiz";
        } else {
            EXPECT_EQ(Game401GateSence::itemId, c.poem);
        }
    }
}

TEST_F(QuizGameTest, BottomButtonsWrapAndKeepTheMusic) {
    struct Case {
        int from;
        float x;
        int to;
        TransitionKind kind;
    };
    // 85 % is the next button and 38.5 % the previous one. The poems form a ring of 40, so next
    // leads from 40 to 1 and previous from 1 to 40, while 17 covers the plain step either way.
    const Case cases[] = {
        {40, 85, 1, TransitionKind::SlideInR},
        {1, 38.5f, 40, TransitionKind::SlideInL},
        {17, 85, 18, TransitionKind::SlideInR},
        {17, 38.5f, 16, TransitionKind::SlideInL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Opens with the music flag on, so finding it off after the tap shows that the bottom
        // button cleared it. The result panel's buttons do the opposite.
        openQuiz(c.from);
        int music = count("music", "bgmusic_game401.mp3");
        int before = effects();
        session().tap(c.x, 7);
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), c.kind);
        ASSERT_TRUE(waitForScreen("GameSence401"));
        EXPECT_EQ(GameSence401::id, c.to);
        EXPECT_FALSE(GameSence401::changeBgMusic);
        EXPECT_EQ(count("music", "bgmusic_game401.mp3"), music) << "the music runs on";
        EXPECT_EQ(settings().getIntegerForKey("itemId_game401", -1), c.to);
    }
}

TEST_F(QuizGameTest, MusicFollowsTheFlagAndTheSoundSwitch) {
    auto musicOps = [&] {
        std::vector<std::string> ops;
        for (const auto& e : platform().audioLog().entries()) {
            if (e.channel == "music") {
                // A stop names no file, so its entry ends in a blank: "stop " is what the
                // comparison below expects.
                ops.push_back(e.op + " " + e.file + (e.loop ? " looped" : ""));
            }
        }
        return ops;
    };
    startToMenu();
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying()) << "the menu's music";
    size_t before = musicOps().size();
    openQuiz(1, true);
    auto ops = musicOps();
    // Drops the entries from before the quiz opened, leaving only what opening it did to the
    // music.
    ops.erase(ops.begin(), ops.begin() + long(before));
    EXPECT_EQ(ops, (std::vector<std::string>{"stop ", "play bgmusic_game401.mp3 looped"}))
        << "what played stops first; the volume is left alone";

    // Without the flag, or with sound off, the music is left as it is.
    before = musicOps().size();
    openQuiz(1, false);
    EXPECT_EQ(musicOps().size(), before);
    EXPECT_TRUE(platform().sound().isBackgroundMusicPlaying());
    GameUtil::isSoundOpen = false;
    openQuiz(1, true);
    // The switch is shared by the whole program, so it is turned on again before the check. Left
    // off, it would silence the tests that run after this one in the same process.
    GameUtil::isSoundOpen = true;
    EXPECT_EQ(musicOps().size(), before);
}

TEST_F(QuizGameTest, BackButtonAndKeyLeadToTheListThroughFadingTiles) {
    // The tap and the key must be equivalent: one effect, the same transition and the list opened
    // on the poem being played.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        openQuiz(9);
        int before = effects();
        if (byKey) {
            session().key(6);
        } else {
            session().tap(15, 7);
        }
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), TransitionKind::FadeDownTiles);
        ASSERT_TRUE(waitForScreen("Game401GateSence"));
        EXPECT_EQ(Game401GateSence::itemId, 9);
    }
}

// Six characters a line: columns spread evenly from 10 % to 90 %, smaller
// cells and characters, none overlapping and all on the screen.
TEST_F(QuizGameTest, OtherLineLengthsStayOnTheScreenWithoutOverlaps) {
    openQuiz(6);
    GameSence401* q = quiz();
    ASSERT_EQ(q->grid().perLine(), 6);
    Size win = director().getWinSize();
    for (int k = 1; k <= 24; ++k) {
        for (Node* n :
             {static_cast<Node*>(q->cellPicture(k)), static_cast<Node*>(q->looseCharacter(k))}) {
            Rect box = n->getBoundingBox();
            EXPECT_GE(box.minX(), 0) << k;
            EXPECT_LE(box.maxX(), win.width) << k;
            EXPECT_TRUE(node_query::isOnscreen(*n, win)) << k;
        }
        // Only neighbours in the same line are compared. Cell 7 is the first of the second line,
        // so it is skipped, while cell 8 is compared with cell 7.
        if (q->grid().positionOf(k) > 1) {
            EXPECT_FALSE(q->cellPicture(k)->getBoundingBox().intersects(
                q->cellPicture(k - 1)->getBoundingBox()))
                << k;
            EXPECT_FALSE(q->looseCharacter(k)->getBoundingBox().intersects(
                q->looseCharacter(k - 1)->getBoundingBox()))
                << k;
        }
    }
    EXPECT_NEAR(q->cellPicture(6)->getPositionX(), 432, 0.01);
    // Six columns from 10 to 90 % are 16 % apart, and 16 % of 480 is 76.8 pixels. The second
    // column is thus at 124.8 and the sixth at 432.
    EXPECT_NEAR(q->cellPicture(2)->getPositionX(), 48 + 76.8, 0.01);
    // And it can be played to the end.
    fillCells(1, 24);
    EXPECT_TRUE(q->isResultShown());
}

TEST_F(QuizGameTest, APoemWithoutKeysShowsAnEmptyGridWhoseButtonsStillWork) {
    openQuiz(4);
    EXPECT_EQ(quiz()->grid().cellCount(), 0);
    EXPECT_EQ(quiz()->cellPicture(1), nullptr);
    session().tap(50, 30);
    // With no cells at all, "every cell is filled" holds trivially. The result must still not
    // appear, neither on opening nor after a tap.
    EXPECT_FALSE(quiz()->isResultShown());
    session().tap(85, 7);
    ASSERT_TRUE(waitForScreen("GameSence401"));
    EXPECT_EQ(GameSence401::id, 5);
}

TEST_F(QuizGameTest, AWindowOfAnotherShapeScalesTheGridWithIt) {
    // Must come before openQuiz, which boots the app itself only when no session is running yet.
    start(fixtureDir(), kEpoch, 720, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    openQuiz(1);
    // The window is 720 / 480 = 1.5 times as wide and 1600 / 800 = 2 times as high, and each axis
    // is scaled by its own factor. A cell is therefore stretched and does not keep its
    // proportions.
    EXPECT_FLOAT_EQ(quiz()->cellPicture(1)->getScaleX(), 1.5f * 0.6f);
    EXPECT_FLOAT_EQ(quiz()->cellPicture(1)->getScaleY(), 2 * 0.6f);
    EXPECT_NEAR(quiz()->cellPicture(7)->getPositionX(), 720 * 0.3, 0.01);
    // The drops work unchanged here because the fixture turns scene points into percents of the
    // present window.
    fillCells(1, 20);
    EXPECT_TRUE(quiz()->isResultShown());
}

}  // namespace
