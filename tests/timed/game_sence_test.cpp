/*
 * Drives the timed level screen with taps, keys and simulated time, and checks what it shows,
 * plays and stores. A test usually opens a level through the fixture, moves characters from the
 * grid into the free slots, steps frames until a state appears, and then reads the scene, the
 * audio log and the settings. The screen runs in a fixed order that the tests follow: filling the
 * last slot starts a check, the check ends in a verdict, and a verdict either ends the level or
 * hands play back. Time running out and the back action cut across that order, and two
 * parameterized tests cover them state by state.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "app/game_util.h"
#include "platform/scene/label.h"
#include "timed/timed_fixture.h"

using namespace stage;
using namespace timed_colours;

namespace {

// Most checks on these sounds compare with a count taken just before the tap, because earlier
// steps of the same test may already have played them.
const char* const kWrongSound = "game590_wrong.mp3";
const char* const kClick = "game590_buttonclick.wav";
const char* const kSuccess = "game590_game_success.mp3";
const char* const kFail = "game590_game_fail.mp3";
const char* const kTicking = "game590_ticking_clock.mp3";

// The characters of a line, three bytes each.
std::vector<std::string> charactersOf(const std::string& line) {
    std::vector<std::string> out;
    // The bound is written as i + 3 <= size because size() is unsigned: size() - 3 would wrap
    // round for an empty line. An empty line gives an empty list, and one or two stray bytes at
    // the end are dropped. The 15 bytes of a five-character line are cut at 0, 3, 6, 9 and 12.
    for (size_t i = 0; i + 3 <= line.size(); i += 3) {
        out.push_back(line.substr(i, 3));
    }
    return out;
}

// Adds slot colour and page checks to the shared fixture. The parameterized classes below derive
// from it, so they can use the same helpers.
class TimedGameTest : public TimedFixture {
  protected:
    // Slots are numbered from 1 and must exist on the current level, since the label is used
    // without a null check. The colour is read whether or not the label is visible, so a blinking
    // slot does not disturb the answer.
    bool slotsAre(Color3B colour, std::initializer_list<int> slots) {
        for (int k : slots) {
            if (game()->slotLabel(k)->getColor() != colour) {
                return false;
            }
        }
        return true;
    }
    // The level map is back, and on which page.
    int mapPageWhenBack(double seconds) {
        // A timeout gives 0, which is no page number, so a comparison with the expected page fails
        // instead of passing on an old value of the static page number.
        if (!waitForScreen("Game590GateSence", seconds)) {
            return 0;
        }
        return Game590GateSence::curentPageNo;
    }
};

// Level 13 ends in 3, which puts the hints at positions 1 and 4. The slots left to fill are
// therefore 2, 3 and 5.
TEST_F(TimedGameTest, Level13ShowsItsHintsAndTheMissingCharactersInTheGrid) {
    openLevel(13);
    Game590GameSence* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->line(), "移舟泊烟渚");
    ASSERT_EQ(g->characterCount(), 5);
    EXPECT_EQ(g->firstHint(), 1);
    EXPECT_EQ(g->secondHint(), 4);
    // Slot centres as percentages of the 480 wide screen: 16 gives x = 76.8 and 50 gives x = 240.
    const float slotX[] = {16, 33, 50, 67, 84};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Label* l = g->slotLabel(k);
        bool hint = k == 1 || k == 4;
        EXPECT_EQ(l->isVisible(), hint);
        // Slots count from 1 and the vector from 0, hence k - 1. A slot that is not a hint must
        // hold an empty string as well as being hidden.
        EXPECT_EQ(l->getString(), hint ? charactersOf(g->line())[k - 1] : "");
        EXPECT_EQ(l->getColor(), hint ? kHint : kWhite);
        EXPECT_FLOAT_EQ(g->slotPicture(k)->getPositionX(), 480 * slotX[k - 1] / 100);
        EXPECT_FLOAT_EQ(g->slotPicture(k)->getPositionY(), 520);
        EXPECT_FLOAT_EQ(g->slotPicture(k)->getScaleX(), 0.8f);
    }
    for (const char* missing : {"舟", "泊", "渚"}) {
        // cellWith() gives a cell number from 1 to 25, so 0 means that the character is nowhere in
        // the grid.
        EXPECT_NE(cellWith(missing), 0) << missing;
    }
    // Cell 1 top left, cell 25 bottom right, every cell showing a character.
    EXPECT_FLOAT_EQ(g->cellPicture(1)->getPositionX(), 48);
    EXPECT_FLOAT_EQ(g->cellPicture(1)->getPositionY(), 416);
    EXPECT_FLOAT_EQ(g->cellPicture(25)->getPositionX(), 432);
    EXPECT_FLOAT_EQ(g->cellPicture(25)->getPositionY(), 64);
    for (int c = 1; c <= 25; ++c) {
        // Three bytes are exactly one character here, so this rules out both empty cells and cells
        // holding two.
        EXPECT_EQ(g->cellLabel(c)->getString().size(), 3u) << "cell " << c;
        EXPECT_TRUE(g->cellLabel(c)->isVisible());
    }
}

TEST_F(TimedGameTest, TheLevelStartsItsOwnMusicOnlyWhileSoundIsOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        openMap(1, 0);
        // Everything logged up to here belongs to the map, which was opened with sound still on.
        // Only entries from this index onward are judged.
        size_t before = platform().audioLog().entries().size();
        // The switch changes after the map is open and before the level scene is created, so it
        // affects the level's music alone.
        GameUtil::isSoundOpen = sound;
        show(Game590GameSence::createScene(1), "Game590GameSence");
        // The switch is static and outlives the scene, so it goes back on before any check and
        // before the next pass opens a map.
        GameUtil::isSoundOpen = true;
        std::vector<std::string> music;
        const auto& log = platform().audioLog().entries();
        for (size_t i = before; i < log.size(); ++i) {
            if (log[i].channel == "music") {
                // A stop entry carries no file name, which leaves "stop " with its trailing space
                // in the expected list.
                music.push_back(log[i].op + " " + log[i].file + (log[i].loop ? " looped" : ""));
            }
        }
        // The map's music stops first; the volume stays as it was.
        const std::vector<std::string> expected =
            sound ? std::vector<std::string>{"stop ", "play game590_bgmusic_game.mp3 looped"}
                  : std::vector<std::string>{};
        // With sound off the list must be empty, so the level does not even stop the music that
        // the map started.
        EXPECT_EQ(music, expected);
        stop();
    }
}

TEST_F(TimedGameTest, HintPositionsFollowTheLevelsLastDigit) {
    startWith(-1);
    // Indexed by level % 10, so row 0 serves levels ending in 0. Level 23 reads row 3 and expects
    // the hints 1 and 4.
    const int hints[10][2] = {{4, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                              {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}};
    // Ten levels in a row reach each row of the table exactly once.
    for (int level = 20; level <= 29; ++level) {
        SCOPED_TRACE(level);
        show(Game590GameSence::createScene(level), "Game590GameSence");
        const int* h = hints[level % 10];
        EXPECT_EQ(game()->firstHint(), h[0]);
        EXPECT_EQ(game()->secondHint(), h[1]);
        // The bound comes from the scene because lines have either five or seven characters.
        for (int k = 1; k <= game()->characterCount(); ++k) {
            bool hint = k == h[0] || k == h[1];
            EXPECT_EQ(game()->slotLabel(k)->isVisible(), hint) << "slot " << k;
        }
    }
}

TEST_F(TimedGameTest, ThePoolHoldsTheMissingCharactersAndFillersFromOutsideTheLine) {
    // Per level and clock (the seed): every missing character is in the grid,
    // and besides them only the two hint cells may hold a line character.
    struct Case {
        int level;
        double clock;
    };
    // Level 13 appears with two clocks so that one line is tried with two different fillings. The
    // other levels vary both line and seed.
    const Case cases[] = {{13, kEpoch}, {13, kEpoch + 7},  {1, kEpoch + 3},
                          {18, kEpoch}, {20, kEpoch + 11}, {105, kEpoch + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", clock " << c.clock);
        start(fixtureDir(), c.clock);
        ASSERT_TRUE(waitForScreen("MenuSence"));
        show(Game590GameSence::createScene(c.level), "Game590GameSence");
        Game590GameSence* g = game();
        auto line = charactersOf(g->line());
        // The checks below rest on these two lengths, so any other length stops the test here.
        ASSERT_TRUE(line.size() == 5 || line.size() == 7);
        // A multiset keeps repeated characters apart, so two cells with the same character are
        // counted as two.
        std::multiset<std::string> grid;
        for (int cell = 1; cell <= 25; ++cell) {
            grid.insert(g->cellLabel(cell)->getString());
        }
        int fromLine = 0;
        for (size_t k = 1; k <= line.size(); ++k) {
            bool hint = int(k) == g->firstHint() || int(k) == g->secondHint();
            if (!hint) {
                EXPECT_GE(grid.count(line[k - 1]), 1u) << "missing " << line[k - 1];
            }
        }
        for (const auto& ch : grid) {
            // The comparison turns the count into 0 or 1: a cell adds one even when its character
            // occurs twice in the line.
            fromLine += std::count(line.begin(), line.end(), ch) > 0;
        }
        // All characters except the two hints must be present, and at most both hints may join
        // them. A line of five allows 3 to 5 such cells, a line of seven 5 to 7.
        EXPECT_GE(fromLine, int(line.size()) - 2);
        EXPECT_LE(fromLine, int(line.size()));
        if (line.size() == 7) {
            // Seven slots sit closer together and reach further out: 11 and 89 percent of 480 are
            // 52.8 and 427.2, against 76.8 and 403.2 for five.
            EXPECT_FLOAT_EQ(g->slotPicture(1)->getPositionX(), 480 * 11 / 100.0f);
            EXPECT_FLOAT_EQ(g->slotPicture(7)->getPositionX(), 480 * 89 / 100.0f);
        }
        stop();
    }
}

// Follows one level through placing, refusing, taking back and completing. The free slots are 2, 3
// and 5, so each placement has one predictable target.
TEST_F(TimedGameTest, PlacingFillsTheLeftmostFreeSlotAndTakingBackReturnsToTheOwnCell) {
    openLevel(13);
    Game590GameSence* g = game();
    int wrong = plays(kWrongSound);
    // A hint slot and an empty slot cannot be taken back.
    tapOn(g->slotPicture(1));
    tapOn(g->slotPicture(2));
    EXPECT_EQ(plays(kWrongSound), wrong + 2);

    // The cell numbers are looked up once and reused, because a placed character only hides its
    // cell's label and the cell keeps its number.
    int boat = cellWith("舟"), moor = cellWith("泊"), isle = cellWith("渚");
    int clicks = plays(kClick);
    tapOn(g->cellPicture(moor));
    EXPECT_EQ(plays(kClick), clicks + 1);
    EXPECT_EQ(slotText(2), "泊");
    EXPECT_FALSE(g->cellLabel(moor)->isVisible());
    // A used cell cannot be placed again.
    tapOn(g->cellPicture(moor));
    EXPECT_EQ(plays(kWrongSound), wrong + 3);
    // slotText() reports a slot without a character as "-", while the label itself holds an empty
    // string. The later check on slot 2 looks at both.
    EXPECT_EQ(slotText(3), "-");

    tapOn(g->cellPicture(boat));
    EXPECT_EQ(slotText(3), "舟");
    // Taking back slot 2 shows its own cell again; the next placement fills it.
    tapOn(g->slotPicture(2));
    EXPECT_EQ(slotText(2), "-");
    EXPECT_EQ(g->slotLabel(2)->getString(), "");
    EXPECT_TRUE(g->cellLabel(moor)->isVisible());
    EXPECT_FALSE(g->cellLabel(boat)->isVisible());
    // Slots 2 and 5 are both free now. The character must go to 2, which shows that the leftmost
    // gap is filled and not the one after the last placement.
    tapOn(g->cellPicture(isle));
    EXPECT_EQ(slotText(2), "渚");
    // Slot 5 is still open, so the check may not have begun. The next tap fills it and starts the
    // check, although the order of the characters is wrong.
    EXPECT_FALSE(g->isChecking());
    tapOn(g->cellPicture(moor));
    EXPECT_EQ(slotText(5), "泊");

    // Complete: the slots blink while the verdict is pending, touches are refused.
    EXPECT_TRUE(g->isChecking());
    for (int k = 1; k <= 5; ++k) {
        // The hint slots blink too, which is why all five are expected to run exactly one action.
        EXPECT_EQ(g->slotLabel(k)->getNumberOfRunningActions(), 1u) << k;
    }
    int before = plays(kWrongSound);
    tapOn(g->slotPicture(2));
    session().tap(50, 90);
    // Each of the two taps is answered by the wrong sound, including the one at 50, 90, which lies
    // above the slots. The slot texts then show that nothing was taken back.
    EXPECT_EQ(plays(kWrongSound), before + 2);
    EXPECT_EQ(slotText(2), "渚");
    EXPECT_EQ(slotText(5), "泊");
}

TEST_F(TimedGameTest, AWrongLineTurnsRedAboutTwoSecondsLaterThenItsColoursReturn) {
    openLevel(13);
    Game590GameSence* g = game();
    // Fills slots 2, 3 and 5 in this order, which swaps the second and third characters and makes
    // the line wrong.
    placeAll({"泊", "舟", "渚"});
    ASSERT_TRUE(g->isChecking());
    double placed = platform().now();
    ASSERT_TRUE(runUntil([&] { return slotsAre(kWrong, {1, 2, 3, 4, 5}); }, 3));
    double verdict = platform().now();
    // The delay is checked as a range, not as an exact moment. The extra 0.05 at the upper end
    // leaves room for the frame in which the colour is seen.
    EXPECT_GE(verdict - placed, 1.0);
    EXPECT_LE(verdict - placed, 2.05);
    EXPECT_EQ(plays("game590_answer_wrong.mp3"), 1);
    ASSERT_EQ(sprites("game590_answer_wrong.png").size(), 1u);
    EXPECT_EQ(sprites("game590_answer_wrong.png")[0]->getTag(), 1);
    for (int k = 1; k <= 5; ++k) {
        // A blink can be cut off while its label is hidden, so the verdict has to leave the labels
        // visible explicitly.
        EXPECT_TRUE(g->slotLabel(k)->isVisible()) << "the blink stopped on slot " << k;
    }

    // The wrong picture blinks four times while it shows.
    Sprite* cross = sprites("game590_answer_wrong.png")[0];
    int blinks = 0;
    bool was = true;  // as it was added; each blink starts hidden
    ASSERT_TRUE(runUntil(
        [&] {
            // The picture is removed from the scene at the end, so this test comes first: cross
            // must not be touched once the search finds nothing.
            if (sprites("game590_answer_wrong.png").empty()) {
                return true;
            }
            // Counts only the change from visible to hidden. A blink that stays hidden for several
            // frames therefore adds one and not several.
            blinks += was && !cross->isVisible();
            was = cross->isVisible();
            return false;
        },
        2));
    EXPECT_EQ(blinks, 4);
    EXPECT_TRUE(slotsAre(kHint, {1, 4}));
    // Measured from the verdict to the frame in which the picture is gone, with 0.06 s of
    // tolerance for the frame steps.
    EXPECT_NEAR(platform().now() - verdict, 1.6, 0.06);
    EXPECT_TRUE(slotsAre(kWhite, {2, 3, 5}));
    EXPECT_TRUE(sprites("game590_answer_wrong.png").empty());
    EXPECT_FALSE(g->isChecking());
    EXPECT_FALSE(g->isEnded());
    // The characters stay, and play goes on.
    EXPECT_EQ(slotText(1) + slotText(2) + slotText(3) + slotText(4) + slotText(5), "移泊舟烟渚");
    // Every slot is taken: a character from the grid has nowhere to go.
    int unused = 0;
    // The loop ends at the first cell that is still visible. With three of 25 cells used there are
    // 22 candidates, and 0 would mean that none was found.
    for (int c = 1; c <= 25 && !unused; ++c) {
        unused = g->cellLabel(c)->isVisible() ? c : 0;
    }
    ASSERT_NE(unused, 0);
    int wrong = plays(kWrongSound), clicks = plays(kClick);
    tapOn(g->cellPicture(unused));
    EXPECT_EQ(plays(kWrongSound), wrong + 1);
    EXPECT_EQ(plays(kClick), clicks);
    EXPECT_TRUE(g->cellLabel(unused)->isVisible());
    EXPECT_FALSE(g->isChecking());
    EXPECT_EQ(slotText(1) + slotText(2) + slotText(3) + slotText(4) + slotText(5), "移泊舟烟渚");
    // Freeing slot 2 makes room again, so the same kind of placement that was just refused must
    // now succeed.
    tapOn(g->slotPicture(2));
    EXPECT_EQ(slotText(2), "-");
    place("泊");
    EXPECT_EQ(slotText(2), "泊") << "the taken-back slot is the leftmost free one";
}

// The second argument is the stored number of finished levels. With 50 stored, level 35 counts as
// won before, so the win is shown without a reward.
TEST_F(TimedGameTest, ARightLineOnALevelWonBeforeEarnsAndStoresNothingButStillWins) {
    openLevel(35, 50);
    // Level 35 ends in 5, so positions 2 and 3 are hints and these three characters fill slots 1,
    // 4 and 5 in the right order.
    placeAll({"危", "百", "尺"});
    ASSERT_TRUE(runUntil([&] { return slotsAre(kRight, {1, 2, 3, 4, 5}); }, 3));
    EXPECT_EQ(plays("game590_answer_right.mp3"), 1);
    EXPECT_EQ(sprites("game590_answer_right.png").size(), 1u);
    EXPECT_TRUE(sprites("game590_point_add10.png").empty()) << "no points the second time";
    ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, 2));
    EXPECT_TRUE(game()->isWon());
    EXPECT_EQ(plays(kSuccess), 1);
    EXPECT_EQ(sprites("game590_img_win.png").size(), 1u);
    EXPECT_EQ(sprites("game590_resultbg.png").size(), 1u);
    EXPECT_EQ(game()->points(), 500);
    // Waiting before the settings are read gives a late award time to show up; on a first win the
    // points arrive 1.5 s after the verdict.
    session().wait(2);
    // The stored count must stay at 50: writing 35 here would close levels that were already open.
    EXPECT_EQ(settings().getIntegerForKey("finishGateId_game590", -1), 50);
    EXPECT_EQ(settings().getIntegerForKey("point_game590", -1), -1) << "points never changed";
    // Three ticks after the end: the map at the next level's page.
    EXPECT_EQ(mapPageWhenBack(2), 2);
}

TEST_F(TimedGameTest, WinningLevel35ForTheFirstTimeStoresItEarnsTenAndOpensPage2) {
    // With 34 levels stored as finished, level 35 is the next one to win, so this win counts as
    // new.
    openLevel(35, 34);
    placeAll({"危", "百", "尺"});
    ASSERT_TRUE(runUntil([&] { return !sprites("game590_point_add10.png").empty(); }, 3));
    double verdict = platform().now();
    // The points change only when the picture lands, 1.5 s later.
    ASSERT_TRUE(runUntil([&] { return game()->points() != 500; }, 2));
    EXPECT_NEAR(platform().now() - verdict, 1.5, 0.06);
    EXPECT_EQ(game()->points(), 510);
    EXPECT_EQ(game()->pointsLabel()->getString(), "510");
    EXPECT_EQ(settings().getIntegerForKey("point_game590", -1), 510);
    EXPECT_EQ(plays("game590_money.mp3"), 1);
    EXPECT_TRUE(sprites("game590_point_add10.png").empty());
    ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, 1));
    EXPECT_EQ(settings().getIntegerForKey("finishGateId_game590", -1), 35);
    ASSERT_TRUE(runUntil([&] { return platform().director().isInTransition(); }, 4));
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::SplitCols);
    // This has to be an ASSERT, because the lines below read icons from the map and need it to be
    // on screen.
    ASSERT_EQ(mapPageWhenBack(2), 2);
    // Level 36 is open now.
    EXPECT_EQ(map()->finishedCount(), 35);
    // Icons are indexed from 0 within the page, so on page 2 index 0 is level 36 and index 1 is
    // level 37, which is still closed.
    EXPECT_EQ(map()->levelIcons()[0]->getTag(), 36);
    EXPECT_EQ(map()->levelIcons()[0]->getPictureName(), "game590_gate_open.png");
    EXPECT_EQ(map()->levelIcons()[1]->getPictureName(), "game590_gate_close.png");
}

TEST_F(TimedGameTest, HelpCostsFiftyPointsOncePerLevel) {
    // Too few points: the wrong sound, and the points label blinks twice.
    openLevel(13, -1, 40);
    int wrong = plays(kWrongSound);
    tapOn(game()->helpButton());
    EXPECT_EQ(plays(kWrongSound), wrong + 1);
    EXPECT_EQ(game()->helpPanel(), nullptr);
    EXPECT_EQ(game()->helpButton()->getNumberOfRunningActions(), 1u) << "the press pulse";
    int hidden = 0;
    bool was = true;
    // Steps frame by frame and counts changes from visible to hidden. The window has to outlast
    // both blinks, as the label must be visible again when it closes.
    for (int i = 0; i < 44; ++i) {
        bool now = game()->pointsLabel()->isVisible();
        hidden += was && !now;
        was = now;
        session().frame();
    }
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(game()->pointsLabel()->isVisible());
    EXPECT_EQ(game()->points(), 40);

    // Fifty: the line is shown, the points fall to 0 when the -50 lands.
    openLevel(13, -1, 50);
    int clicks = plays(kClick);
    tapOn(game()->helpButton());
    EXPECT_EQ(plays(kClick), clicks + 1);
    ASSERT_NE(game()->helpPanel(), nullptr);
    EXPECT_EQ(sprites("game590_msg_tishi.png").size(), 1u);
    Label* help = nullptr;
    // The help line is found by its text among all nodes of the running scene. The cast gives null
    // for nodes that are not labels, and the slots cannot match because each holds a single
    // character.
    node_query::forEach(platform().director().getRunningScene(), [&](Node& n) {
        auto* l = dynamic_cast<Label*>(&n);
        if (l && l->getString() == "移舟泊烟渚") {
            help = l;
        }
    });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(game()->points(), 50) << "not before the picture lands";
    EXPECT_EQ(sprites("game590_point_rm50.png").size(), 1u);
    // While the panel shows, the grid still takes a tile: the first tap is not lost.
    wrong = plays(kWrongSound);
    clicks = plays(kClick);
    // Which character lies in cell 25 does not matter: slots are free, so any of them is accepted
    // with a click and no wrong sound.
    tapOn(game()->cellPicture(25));
    EXPECT_EQ(plays(kWrongSound), wrong);
    EXPECT_EQ(plays(kClick), clicks + 1) << "the tile went up to a slot";
    ASSERT_NE(game()->helpPanel(), nullptr) << "the line stays in view";
    ASSERT_TRUE(runUntil([&] { return game()->points() != 50; }, 2));
    EXPECT_EQ(game()->points(), 0);
    EXPECT_EQ(game()->pointsLabel()->getString(), "0");
    // A stored 0 is different from the default of -1, so this shows that the new total was really
    // written.
    EXPECT_EQ(settings().getIntegerForKey("point_game590", -1), 0);

    // Touching the panel closes it; a second purchase is refused.
    clicks = plays(kClick);
    tapOn(game()->helpPanel());
    EXPECT_EQ(plays(kClick), clicks + 1);
    EXPECT_EQ(game()->helpPanel(), nullptr);
    EXPECT_TRUE(sprites("game590_msg_tishi.png").empty());
    wrong = plays(kWrongSound);
    // The points are 0 by now, so this refusal alone does not tell poverty from having helped
    // before. The part with 120 points separates the two.
    tapOn(game()->helpButton());
    EXPECT_EQ(plays(kWrongSound), wrong + 1);
    EXPECT_EQ(game()->helpPanel(), nullptr);

    // With points to spare, the second press is refused for having helped.
    openLevel(13, -1, 120);
    tapOn(game()->helpButton());
    ASSERT_TRUE(runUntil([&] { return game()->points() == 70; }, 2));
    tapOn(game()->helpPanel());
    session().wait(0.2);
    wrong = plays(kWrongSound);
    tapOn(game()->helpButton());
    EXPECT_EQ(plays(kWrongSound), wrong + 1);
    EXPECT_EQ(game()->helpPanel(), nullptr);
    // A refusal for lack of points makes this label blink. No running action on it shows that the
    // refusal had the other cause, as 70 points would have paid for help.
    EXPECT_EQ(game()->pointsLabel()->getNumberOfRunningActions(), 0u) << "no blink: not poor";
    EXPECT_EQ(game()->points(), 70);
}

TEST_F(TimedGameTest, DoingNothingLosesAfter300SecondsWithTheClockTickingFromThe291st) {
    openLevel(40, 39);
    waitUntilElapsed(290.5);
    EXPECT_EQ(plays(kTicking), 0);
    EXPECT_FALSE(game()->isEnded());
    // At 290.5 s the bar should stand at about 96.83 percent. The tolerance of 0.2 percent
    // corresponds to 0.6 s.
    EXPECT_NEAR(game()->progressTimer()->getPercentage(), 100 * 290.5 / 300, 0.2);
    ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, 10));
    EXPECT_NEAR(elapsed(), 300, 0.05);
    EXPECT_FALSE(game()->isWon());
    auto ticks = effectTimes(kTicking);
    // ASSERT guards the access to ticks[0]. Ticks at 291 to 299 make nine, and one that falls on
    // second 300 makes ten, so both counts are accepted.
    ASSERT_GE(ticks.size(), 9u);
    EXPECT_LE(ticks.size(), 10u);
    EXPECT_NEAR(ticks[0] - started_, 291, 0.06);
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 1, 0.03);
    }
    EXPECT_EQ(plays(kFail), 1);
    EXPECT_EQ(sprites("game590_img_lose.png").size(), 1u);
    EXPECT_EQ(sprites("game590_resultbg.png").size(), 1u);
    EXPECT_FLOAT_EQ(game()->progressTimer()->getPercentage(), 100);
    double ended = platform().now();
    // The map returns three ticks later, at the page of the same level.
    ASSERT_TRUE(runUntil([&] { return platform().director().isInTransition(); }, 4));
    // The wait is counted in ticks and not from the moment of the end, so it may differ from three
    // seconds by up to one, plus a little for frames.
    EXPECT_NEAR(platform().now() - ended, 3, 1.05);
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::SplitCols);
    EXPECT_EQ(mapPageWhenBack(2), 2);
    EXPECT_EQ(plays(kFail), 1);
    // Compared with the number recorded at the end of the level, so ticking that went on during
    // the result would be noticed.
    EXPECT_EQ(plays(kTicking), int(ticks.size()));
}

// A line completed shortly before the time runs out: its verdict decides,
// and the level ends exactly once either way.
struct PendingCase {
    double lastPlacement;  // seconds into the level
    bool right;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter, so a
// failing case reads as a sentence and not as raw bytes.
void PrintTo(const PendingCase& c, std::ostream* os) {
    *os << (c.right ? "right" : "wrong") << " line completed at " << c.lastPlacement << " s";
}

// WithParamInterface adds the parameter to a class that already has a fixture as its base, so all
// helpers stay available.
class TimeOutWhileJudgedTest : public TimedGameTest,
                               public ::testing::WithParamInterface<PendingCase> {};

// Whatever overlaps, one result overlay, one end sound and one matching set of stored values must
// come out.
TEST_P(TimeOutWhileJudgedTest, TheLevelEndsOnceWithOneResult) {
    const PendingCase& c = GetParam();
    openLevel(13, 12);
    place("舟");
    // Slot 2 is right in both cases. The wrong case swaps the characters of slots 3 and 5, so the
    // line still becomes complete and is judged.
    place(c.right ? "泊" : "渚");
    // Only the last character is held back, because placing it starts the check and so fixes the
    // moment under test.
    waitUntilElapsed(c.lastPlacement);
    place(c.right ? "渚" : "泊");
    ASSERT_TRUE(game()->isChecking());
    double shownUntil = 0;
    int overlays = 0;
    // Until the map is back: count the overlays that were ever shown at once.
    while (session().screenName() == "Game590GameSence" && elapsed() < 310) {
        overlays = std::max(overlays, int(sprites("game590_resultbg.png").size()));
        shownUntil = platform().now();
        session().frame();
    }
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(plays(kSuccess), c.right ? 1 : 0);
    EXPECT_EQ(plays(kFail), c.right ? 0 : 1);
    EXPECT_EQ(plays("game590_answer_right.mp3"), c.right ? 1 : 0);
    EXPECT_EQ(plays("game590_answer_wrong.mp3"), c.right ? 0 : 1);
    // The stored count moves from 12 to 13 only for a right line. For the points, -1 means that
    // nothing was written.
    EXPECT_EQ(settings().getIntegerForKey("finishGateId_game590", -1), c.right ? 13 : 12);
    EXPECT_EQ(settings().getIntegerForKey("point_game590", -1), c.right ? 510 : -1);
    EXPECT_LT(shownUntil - started_, 308);
    ASSERT_TRUE(waitForScreen("Game590GateSence", 2));
    // The map lists level 14 open exactly when the line was right.
    EXPECT_EQ(map()->levelIcons()[13]->getPictureName(),
              c.right ? "game590_gate_open.png" : "game590_gate_close.png");
}

INSTANTIATE_TEST_SUITE_P(
    Pending, TimeOutWhileJudgedTest,
    ::testing::Values(PendingCase{295, true}, PendingCase{295, false},      // judged in time
                      PendingCase{297.5, true}, PendingCase{297.5, false},  // out while shown
                      PendingCase{299.5, true}, PendingCase{299.5, false}   // out before judged
                      ),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the time is multiplied by
        // ten to lose its decimal point: 297.5 becomes "At2975Right".
        return "At" + std::to_string(int(info.param.lastPlacement * 10)) +
               (info.param.right ? "Right" : "Wrong");
    });

TEST_F(TimedGameTest, DegenerateLinesCannotHangTheGrid) {
    // Every level is the same line, so every random first character is in it.
    startWith(-1);
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int level = 1; level <= 105; ++level) {
        // Each level from 1 to 105 gets its own key with the same text, so a filler taken from
        // another level cannot differ from this line.
        plist += "<key>game590_s_" + std::to_string(level) + "</key><string>移舟泊烟渚</string>";
    }
    plist += "</dict></plist>";
    // The texts are replaced before the scene is created, because the level fills its slots and
    // grid from them.
    ASSERT_TRUE(platform().texts().loadFromXml(plist));
    show(Game590GameSence::createScene(13), "Game590GameSence");
    std::multiset<std::string> grid;
    for (int c = 1; c <= 25; ++c) {
        grid.insert(game()->cellLabel(c)->getString());
    }
    EXPECT_EQ(grid.count("舟"), 1u);
    EXPECT_EQ(grid.count("泊"), 1u);
    EXPECT_EQ(grid.count("渚"), 1u);
    // The three missing characters take one cell each, which leaves 25 - 3 = 22 for the filler.
    EXPECT_EQ(grid.count("移"), 22u) << "past the redraw limit any character is taken";
    // And the level can still be won.
    placeAll({"舟", "泊", "渚"});
    ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, 5));
    EXPECT_TRUE(game()->isWon());
}

TEST_F(TimedGameTest, ALevelWithoutALineCanOnlyTimeOut) {
    startWith(-1);
    ASSERT_TRUE(platform().texts().loadFromXml(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>game590_s_1</key><string>床前明月光</string></dict></plist>"));
    show(Game590GameSence::createScene(13), "Game590GameSence");
    // The level was shown directly and not through openLevel(), so its start time is set by hand;
    // waitUntilElapsed() below depends on it.
    started_ = platform().now();
    EXPECT_EQ(game()->characterCount(), 0);
    // Without characters no slot pictures exist, so asking for one gives null.
    EXPECT_EQ(game()->slotPicture(1), nullptr);
    int wrong = plays(kWrongSound);
    tapOn(game()->cellPicture(7));
    EXPECT_EQ(plays(kWrongSound), wrong + 1) << "no free slot to place into";
    // Slightly past 300 s, so the frame that ends the level has been run when the result is read.
    waitUntilElapsed(300.2);
    EXPECT_TRUE(game()->isEnded());
    EXPECT_FALSE(game()->isWon());
}

// Back works in every state and leads to this level's page.
struct BackCase {
    // Compared by text in the test. "playing" matches none of the branches and so means the level
    // as it was opened.
    const char* state;
    bool byKey;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.state << (c.byKey ? ", back key" : ", back button");
}

class TimedBackTest : public TimedGameTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(TimedBackTest, BackLeavesAtOnceForThisLevelsPage) {
    const BackCase& c = GetParam();
    // Copied into a std::string so that == compares the characters; on the plain pointers it would
    // compare addresses.
    const std::string state = c.state;
    openLevel(35, 34);
    // These three states share a beginning: the right line is placed for all of them, and the
    // later ones then wait further.
    if (state == "checking" || state == "verdict" || state == "result") {
        placeAll({"危", "百", "尺"});
    }
    if (state == "verdict") {
        ASSERT_TRUE(runUntil([&] { return !sprites("game590_answer_right.png").empty(); }, 3));
    }
    if (state == "result") {
        ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, 5));
    }
    if (state == "help") {
        tapOn(game()->helpButton());
        ASSERT_NE(game()->helpPanel(), nullptr);
    }
    // Counted after the state has been set up, so only the sound of the back action itself is
    // expected on top.
    int effects = plays("ef_btn.mp3");
    if (c.byKey) {
        session().key(6);
        // One frame is run so that the key press is handled before the checks.
        session().frame();
    } else {
        tapOn(game()->backButton());
    }
    EXPECT_EQ(plays("ef_btn.mp3"), effects + 1);
    // The level's own return uses SplitCols, so FlipY shows that the back action caused the
    // change.
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::FlipY);
    // Level 35 is the last one on page 1, while the return after a win leads to page 2. The page
    // therefore tells the two ways out apart, even in the result state.
    EXPECT_EQ(mapPageWhenBack(1.1), 1) << "level 35's own page";
}

INSTANTIATE_TEST_SUITE_P(EveryState, TimedBackTest,
                         ::testing::Values(BackCase{"playing", true}, BackCase{"playing", false},
                                           BackCase{"checking", true}, BackCase{"verdict", false},
                                           BackCase{"help", false}, BackCase{"result", true},
                                           BackCase{"result", false}),
                         [](const auto& info) {
                             // State and input together must give a different name for each case,
                             // because GoogleTest does not accept duplicates within a suite.
                             return std::string(info.param.state) +
                                    (info.param.byKey ? "Key" : "Button");
                         });

}  // namespace
