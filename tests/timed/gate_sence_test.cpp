/*
 * Checks the level map: which page and levels are open, where icons and numbers sit, and what taps
 * on icons, page buttons and back lead to. The tests store a number of finished levels, open the
 * map through the fixture, tap, and then read the scene, the running transition and the audio log.
 * Turning a page builds a new map screen under the same name, so the page number and icon tags
 * tell the pages apart, and map() has to be asked again. A small second fixture checks that stray
 * keys and touches change nothing on the map or in a level.
 */
#include <gtest/gtest.h>

#include "app/game_util.h"
#include "menu/gate_sence.h"
#include "platform/scene/label.h"
#include "timed/timed_fixture.h"

using namespace stage;

namespace {

class LevelMapTest : public TimedFixture {
  protected:
    // One test switches effects off. The switch is static, so it is set back here, where it also
    // runs after a failed ASSERT has left the test early.
    void TearDown() override {
        GameUtil::isEffectOpen = true;
        TimedFixture::TearDown();
    }

    // The level numbers shown on the map, in draw order.
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        // Looks at direct children only; the cast gives null for icons and buttons, which leaves
        // the labels with the level numbers.
        for (auto& child : map()->getChildren()) {
            if (auto* l = dynamic_cast<Label*>(child.get())) {
                out.push_back(l->getString());
            }
        }
        return out;
    }
    // Both ends are included: 36 to 36 gives the single entry "36", and a start above the end
    // gives an empty list.
    std::vector<std::string> expectedNumbers(int from, int to) {
        std::vector<std::string> out;
        for (int level = from; level <= to; ++level) {
            out.push_back(std::to_string(level));
        }
        return out;
    }
    int openIcons() {
        int n = 0;
        for (Sprite* icon : map()->levelIcons()) {
            // Open and closed levels differ by picture name, so the comparison adds 1 for each
            // open icon.
            n += icon->getPictureName() == "game590_gate_open.png";
        }
        return n;
    }
};

TEST_F(LevelMapTest, TheGatesModule3OpensThePageOfTheNextLevel) {
    struct Case {
        int finished;  // -1: never stored
        // The page is that of the level after the last finished one. With 34 finished the next is
        // 35, still on page 1 with all 35 open; with 35 finished it is 36, so page 2 has one open.
        // After 105 there is no next level, and page 3 stays.
        int page, firstLevel, open;
    };
    const Case cases[] = {{-1, 1, 1, 1},   {0, 1, 1, 1},     {34, 1, 1, 35},  {35, 2, 36, 1},
                          {69, 2, 36, 35}, {104, 3, 71, 35}, {105, 3, 71, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        startWith(c.finished);
        // Stored before the tap that leads to the gate, which opens on the module it finds in the
        // settings.
        settings().setIntegerForKey("savedItemNo", 3);
        session().tap(50, 15);
        ASSERT_TRUE(waitForScreen("GateSence"));
        session().tap(50, 45);
        // Read right after the tap, while the change is still under way.
        EXPECT_EQ(platform().director().transitionKind(), TransitionKind::Fade);
        ASSERT_TRUE(waitForScreen("Game590GateSence"));
        EXPECT_EQ(Game590GateSence::curentPageNo, c.page);
        ASSERT_EQ(map()->levelIcons().size(), 35u);
        EXPECT_EQ(map()->levelIcons().front()->getTag(), c.firstLevel);
        EXPECT_EQ(map()->levelIcons().back()->getTag(), c.firstLevel + 34);
        EXPECT_EQ(openIcons(), c.open);
        // The last number is first + open - 1: page 2 with one open level expects 36 to 36, a full
        // page 1 expects 1 to 35.
        EXPECT_EQ(numbers(), expectedNumbers(c.firstLevel, c.firstLevel + c.open - 1))
            << "numbers on open levels only";
        stop();
    }
}

TEST_F(LevelMapTest, IconsFillTheGridRowByRowWithBlackNumbers) {
    openMap(1, 6);
    const auto& icons = map()->levelIcons();
    struct Cell {
        int index;
        float x, y;
    };
    // The corners of the grid and the first row change. Columns run from 12 to 88 percent and rows
    // from 80 down to 20, so icon 6 drops to the second row and returns to the first column.
    for (Cell c : {Cell{1, 12, 80}, Cell{5, 88, 80}, Cell{6, 12, 70}, Cell{35, 88, 20}}) {
        SCOPED_TRACE(c.index);
        Sprite* icon = icons[c.index - 1];
        // For icon 1 this gives 57.6 across and, on the next line, 640 up.
        EXPECT_FLOAT_EQ(icon->getPositionX(), 480 * c.x / 100);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 800 * c.y / 100);
        EXPECT_EQ(icon->getTag(), c.index);
    }
    for (auto& child : map()->getChildren()) {
        auto* l = dynamic_cast<Label*>(child.get());
        if (!l) {
            continue;
        }
        SCOPED_TRACE(l->getString());
        // The text leads back to the icon. Subtracting 1 is enough because on page 1 the level
        // number equals the icon's position.
        Sprite* icon = icons[std::stoi(l->getString()) - 1];
        EXPECT_EQ(l->getPosition().x, icon->getPosition().x);
        EXPECT_EQ(l->getPosition().y, icon->getPosition().y);
        EXPECT_EQ(l->getColor(), Color3B::black());
        EXPECT_EQ(l->getFontName(), "Arial");
        EXPECT_EQ(l->getFontSize(), 54);
        // A font size of 54 at half scale shows the number at an effective size of 27.
        EXPECT_FLOAT_EQ(l->getScaleX(), 0.5f);
    }
    // Six finished levels and the next one give seven labels. Without this check the loop above
    // would also pass with no labels at all.
    EXPECT_EQ(numbers().size(), 7u);
}

TEST_F(LevelMapTest, OpenLevelsStartTheGameClosedOnesPlayTheWrongSound) {
    openMap(1, 0);
    int wrong = plays("game590_wrong.mp3"), clicks = plays("game590_buttonclick.wav");
    tapOn(map()->levelIcons()[1]);
    // Waits long enough for a screen change to show, so that staying on the map means something.
    session().wait(1.2);
    EXPECT_EQ(plays("game590_wrong.mp3"), wrong + 1);
    EXPECT_EQ(plays("game590_buttonclick.wav"), clicks);
    EXPECT_EQ(session().screenName(), "Game590GateSence") << "a closed level stays";

    tapOn(map()->levelIcons()[0]);
    EXPECT_EQ(plays("game590_buttonclick.wav"), clicks + 1);
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::SplitCols);
    ASSERT_TRUE(waitForScreen("Game590GameSence"));
    EXPECT_EQ(Game590GameSence::id, 1);
    EXPECT_EQ(game()->line(), "床前明月光");
}

TEST_F(LevelMapTest, PageButtonsExistOnlyWherePagesDoAndSlideTheNextMapIn) {
    openMap(1, 105);
    EXPECT_EQ(map()->prevPageButton(), nullptr);
    ASSERT_NE(map()->nextPageButton(), nullptr);
    // The button's tag holds the page it leads to, not the page it is on.
    EXPECT_EQ(map()->nextPageButton()->getTag(), 2);
    int clicks = plays("game590_buttonclick.wav");
    Sprite* next = map()->nextPageButton();
    // Remembered before the tap, because the press pulse changes the scale that is compared below.
    float scale = next->getScaleX();
    tapOn(next);
    EXPECT_EQ(plays("game590_buttonclick.wav"), clicks + 1);
    EXPECT_GT(next->getScaleX(), scale) << "the press pulse";
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::SlideInR);
    ASSERT_TRUE(waitForScreen("Game590GateSence"));
    // The screen name is the same before and after the turn, so this number is what shows that the
    // page changed.
    EXPECT_EQ(Game590GateSence::curentPageNo, 2);
    EXPECT_EQ(map()->levelIcons().front()->getTag(), 36);
    ASSERT_NE(map()->prevPageButton(), nullptr);
    ASSERT_NE(map()->nextPageButton(), nullptr);
    EXPECT_EQ(map()->prevPageButton()->getTag(), 1);
    EXPECT_EQ(map()->nextPageButton()->getTag(), 3);

    tapOn(map()->nextPageButton());
    ASSERT_TRUE(waitForScreen("Game590GateSence"));
    EXPECT_EQ(Game590GateSence::curentPageNo, 3);
    EXPECT_EQ(map()->nextPageButton(), nullptr);
    EXPECT_EQ(map()->prevPageButton()->getTag(), 2);
    // Where the next-page button would be, nothing answers.
    int before = int(platform().audioLog().entries().size());
    session().tap(90, 8);
    session().wait(1.2);
    EXPECT_EQ(session().screenName(), "Game590GateSence");
    EXPECT_EQ(Game590GateSence::curentPageNo, 3);
    int effects = 0;
    for (size_t i = before; i < platform().audioLog().entries().size(); ++i) {
        // Counts every effect entry, stops as well as plays, since a page button would log a stop
        // first.
        effects += platform().audioLog().entries()[i].channel == "effect";
    }
    EXPECT_EQ(effects, 0);

    // With effects off the page buttons are silent; they still turn the page.
    GameUtil::isEffectOpen = false;
    clicks = plays("game590_buttonclick.wav");
    tapOn(map()->prevPageButton());
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::SlideInL);
    ASSERT_TRUE(waitForScreen("Game590GateSence"));
    EXPECT_EQ(Game590GateSence::curentPageNo, 2);
    EXPECT_EQ(plays("game590_buttonclick.wav"), clicks);
    // The back button and the icons play theirs whatever the switch says.
    tapOn(map()->levelIcons()[0]);
    EXPECT_EQ(plays("game590_buttonclick.wav"), clicks + 1);
}

TEST_F(LevelMapTest, PageButtonsStopThePlayingEffectsFirst) {
    openMap(2, 105);
    tapOn(map()->levelIcons()[0]);  // an effect is playing
    ASSERT_TRUE(waitForScreen("Game590GameSence"));
    // The map is shown again directly from the level, so the effect of the icon tap is the one
    // that the page button has to stop.
    show(Game590GateSence::createScene(2), "Game590GateSence");
    size_t before = platform().audioLog().entries().size();
    tapOn(map()->nextPageButton());
    const auto& log = platform().audioLog().entries();
    // The next checks index the two entries after the mark, so both must exist. Their order
    // matters: a stop after the click would cut off the click itself.
    ASSERT_GE(log.size(), before + 2);
    EXPECT_EQ(log[before].channel, "effect");
    EXPECT_EQ(log[before].op, "stop");
    EXPECT_EQ(log[before + 1].op, "play");
    EXPECT_EQ(log[before + 1].file, "game590_buttonclick.wav");
}

TEST_F(LevelMapTest, StarsTwinkleInTheUpperFieldAndRemoveThemselves) {
    openMap(1);
    auto stars = [&] {
        // A star may show any of four pictures, so all four names are searched to find the stars
        // alive in this frame.
        std::vector<Sprite*> all;
        for (int i = 1; i <= 4; ++i) {
            for (Sprite* s : sprites("game590_img_star" + std::to_string(i) + ".png")) {
                all.push_back(s);
            }
        }
        return all;
    };
    size_t most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (Sprite* s : stars()) {
            // The field in points: x from 24 to 456 and y from 40 to 640.
            EXPECT_GE(s->getPositionX(), 480 * 5 / 100.0f);
            EXPECT_LE(s->getPositionX(), 480 * 95 / 100.0f);
            EXPECT_GE(s->getPositionY(), 800 * 5 / 100.0f);
            EXPECT_LE(s->getPositionY(), 800 * 80 / 100.0f);
            EXPECT_EQ(s->getLocalZOrder(), 3);
        }
        most = std::max(most, stars().size());
        session().frame();
    }
    // One every 0.1 s, each gone after its four frames of 0.2 s.
    EXPECT_GE(most, 7u);
    EXPECT_LE(most, 9u);
}

TEST_F(LevelMapTest, BackLeadsToTheGateOnItsStoredModule) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        openMap(2, 40);
        // Written while the map is already open, so the gate must read the stored value when it is
        // built on the way back.
        settings().setIntegerForKey("savedItemNo", 3);
        int effects = plays("ef_btn.mp3");
        if (byKey) {
            session().key(6);
            session().frame();
        } else {
            session().tapNode("btn_fallback.png");
        }
        EXPECT_EQ(plays("ef_btn.mp3"), effects + 1);
        EXPECT_EQ(platform().director().transitionKind(), TransitionKind::Fade);
        ASSERT_TRUE(waitForScreen("GateSence"));
        EXPECT_EQ(GateSence::itemNo, 3);
        EXPECT_TRUE(GateSence::changeBgMusic);
        stop();
    }
}

TEST_F(LevelMapTest, EachMapStartsItsOwnMusic) {
    openMap(1);
    // Marks the log after the first map has started its music, so the list below covers the page
    // turn alone.
    size_t before = platform().audioLog().entries().size();
    session().tapNode("btn_next.png");
    ASSERT_TRUE(waitForScreen("Game590GateSence"));
    int n = 0;
    for (const auto& e : platform().audioLog().entries()) {
        // Runs over the whole log and so includes the first map: one start for each of the two
        // screens makes two.
        n += e.channel == "music" && e.op == "play" && e.file == "game590_bgmusic_gate.mp3";
    }
    EXPECT_EQ(n, 2) << "turning a page rebuilds the screen";
    // The page's music stops the one playing, loops, and keeps the volume.
    std::vector<std::string> music;
    const auto& log = platform().audioLog().entries();
    for (size_t i = before; i < log.size(); ++i) {
        if (log[i].channel == "music") {
            music.push_back(log[i].op + " " + log[i].file + (log[i].loop ? " looped" : ""));
        }
    }
    EXPECT_EQ(music, (std::vector<std::string>{"stop ", "play game590_bgmusic_gate.mp3 looped"}));
}

TEST_F(LevelMapTest, NoMusicWhileSoundIsOff) {
    // The map is not opened through openMap() here, because that would start it with sound on and
    // put the very entry into the log that must be missing.
    startWith(0);
    GameUtil::isSoundOpen = false;
    show(Game590GateSence::createScene(1), "Game590GateSence");
    GameUtil::isSoundOpen = true;
    for (const auto& e : platform().audioLog().entries()) {
        EXPECT_NE(e.file, "game590_bgmusic_gate.mp3");
    }
}

}  // namespace

namespace {

// Keys other than back, and touches that meet nothing, leave both screens alone.
class TimedQuietInputTest : public TimedFixture {
  protected:
    // Counts plays of any effect whatever the file, so a sound that nobody expected is noticed as
    // well.
    int effectCount() {
        int n = 0;
        for (const auto& e : platform().audioLog().entries()) {
            n += e.channel == "effect" && e.op == "play";
        }
        return n;
    }
    void expectNothingHappensOn(const std::string& screen, float x, float y) {
        int effects = effectCount();
        // Codes other than 6, which the other tests use as the back key. Each gets a frame so that
        // it could take effect.
        for (int code : {5, 7, 27}) {
            session().key(code);
            session().frame();
        }
        session().tap(x, y);
        session().wait(0.5);
        EXPECT_EQ(session().screenName(), screen);
        EXPECT_FALSE(platform().director().isInTransition());
        EXPECT_EQ(effectCount(), effects);
    }
};

TEST_F(TimedQuietInputTest, OnTheMapAndInTheGame) {
    openMap(1, 3);
    // Halfway between columns 12 and 31 and between rows 80 and 70.
    expectNothingHappensOn("Game590GateSence", 21.5f, 75);  // between icons
    show(Game590GameSence::createScene(13), "Game590GameSence");
    // The slots are centred at 65 percent of the height and the top grid row at 52, so 59 falls
    // into the gap.
    expectNothingHappensOn("Game590GameSence", 50, 59);  // between the slots and the grid
    for (int k = 1; k <= 5; ++k) {
        // Only the two hints of level 13 may be visible, so the tap has not placed a character.
        EXPECT_EQ(game()->slotLabel(k)->isVisible(), k == 1 || k == 4) << "slot " << k;
    }
}

}  // namespace
