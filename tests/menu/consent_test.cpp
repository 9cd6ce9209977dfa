/*
 * Boots the app to the menu and taps through its two consent dialogs, checking what each path
 * leaves behind: the dialog flags, the stored counter appUseTime_new, the calls over the native
 * bridge, the opened pages and the button sounds. The counter ties the tests together. Each start
 * adds one, a start that finds nothing or 0 asks for consent, and leaving without consent on such
 * a start puts it back to 0. Tests that restart the app rely on its settings file surviving
 * stop(), and loops that need a fresh first start delete that file.
 */
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "driver/node_query.h"
#include "menu/menu_fixture.h"
#include "menu/privacy_pages.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/system/desktop_host.h"
#include "platform/system/file_utils.h"
#include "platform/system/text_store.h"
#include "platform/system/url_opener.h"

using namespace stage;

namespace {

// Design positions of the dialogs' buttons, in % of the window.
struct Point {
    float x, y;
};
constexpr Point kFirstAgree{68, 22};
constexpr Point kFirstRefuse{32, 22};
constexpr Point kSecondAgree{68, 31};
constexpr Point kSecondExit{32, 31};

}  // namespace

class ConsentTest : public MenuFixture {
  protected:
    void tap(Point p) { session().tap(p.x, p.y); }
    // Records only after install(), which needs the bridge of a running app and so follows
    // startToMenu(). Its lists belong to the test and not to the session, so they keep growing
    // across restarts.
    RecordingHost host;
};

TEST_F(ConsentTest, FirstStartAsksOnceAndCountsTheBuild) {
    startToMenu();
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(menu()->isFirstDialogShown());
    EXPECT_FALSE(menu()->isSecondDialogShown());
    // The default of -1 tells a value that was never stored from a stored 0.
    EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 1);
    // All ten elements of the first dialog show, none of the second.
    int firstShown = 0, secondShown = 0;
    for (auto& child : menu()->getChildren()) {
        // Both dialogs keep their elements at z-order 5, so the order alone cannot separate them.
        if (child->getLocalZOrder() != 5) {
            continue;
        }
        NodeInfo info;
        child->inspect(info);
        // The second dialog is known by its two buttons and two texts. Everything else at this
        // order counts for the first, so a stray visible element would push that count past ten.
        bool second = info.picture == "yszc_btn_second_exit.png" ||
                      info.picture == "yszc_btn_second_ok.png" ||
                      (info.hasText &&
                       (info.text == "温馨提示" || info.text == "您需要同意后才能使用本应用。"));
        if (child->isVisible()) {
            ++(second ? secondShown : firstShown);
        }
    }
    EXPECT_EQ(firstShown, 10);
    EXPECT_EQ(secondShown, 0);
    EXPECT_TRUE(journal().bridge.empty());

    // The settings stay on disk, so this start finds 1, raises it to 2 and asks nothing.
    stop();
    startToMenu();
    EXPECT_FALSE(menu()->isFirstDialogShown());
    EXPECT_FALSE(menu()->isSecondDialogShown());
    EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 2);
}

TEST_F(ConsentTest, AgreeSendsTrueOnceAndFreesTheMenu) {
    startToMenu();
    host.install(session().platform().bridge());
    tap(kFirstAgree);
    EXPECT_EQ(host.decisions, std::vector<bool>{true});
    EXPECT_EQ(host.activityRequests, 1);
    EXPECT_FALSE(menu()->isFirstDialogShown());
    EXPECT_EQ(effects(), 1);
    // The start button works again.
    session().tap(50, 15);
    EXPECT_TRUE(waitForScreen("GateSence"));
    // Checked again after leaving the menu, to show that the start button does not send the
    // decision a second time.
    EXPECT_EQ(host.decisions, std::vector<bool>{true});
}

TEST_F(ConsentTest, RefuseThenAgreeSendsTrueOnce) {
    startToMenu();
    host.install(session().platform().bridge());
    tap(kFirstRefuse);
    EXPECT_TRUE(host.decisions.empty()) << "nothing goes out on the first refusal";
    EXPECT_FALSE(menu()->isFirstDialogShown());
    EXPECT_TRUE(menu()->isSecondDialogShown());
    tap(kSecondAgree);
    EXPECT_EQ(host.decisions, std::vector<bool>{true});
    EXPECT_FALSE(menu()->isSecondDialogShown());
    EXPECT_EQ(effects(), 2);
    // Agreeing in the second dialog keeps the counter at 1, so the next start will not ask; only
    // the exit button there takes it back to 0.
    EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 1);
    // A whole second is well past the 0.2 s after which a refusal would end the app.
    session().wait(1);
    EXPECT_FALSE(session().ended());
}

TEST_F(ConsentTest, RefusingTwiceSendsFalseResetsTheCounterAndEndsAfterAFifth) {
    startToMenu();
    host.install(session().platform().bridge());
    tap(kFirstRefuse);
    tap(kSecondExit);  // the touch, its end and one more frame: 0.05 s
    EXPECT_EQ(host.decisions, std::vector<bool>{false});
    // Reset at the tap itself, before the app has ended.
    EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 0);
    EXPECT_FALSE(menu()->isSecondDialogShown());
    EXPECT_EQ(effects(), 2);
    // The pending exit rides on the exit button, not on the menu.
    Node* exitButton = nullptr;
    for (auto& child : menu()->getChildren()) {
        NodeInfo info;
        child->inspect(info);
        if (info.picture == "yszc_btn_second_exit.png") {
            exitButton = child.get();
        }
    }
    ASSERT_NE(exitButton, nullptr);
    // The dialog is already hidden by now, yet the action on its button still has to run, since it
    // is what ends the app.
    EXPECT_EQ(exitButton->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(menu()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(session().ended());
    // Together with the 0.05 s of the tap this makes 0.175 s, just short of the 0.2 s delay. The
    // next wait brings it to 0.225 s, just past it.
    session().wait(0.125);
    EXPECT_FALSE(session().ended()) << "ended before 0.2 s";
    session().wait(0.05);
    EXPECT_TRUE(session().ended()) << "still running 0.225 s later";

    stop();
    startToMenu();
    EXPECT_TRUE(menu()->isFirstDialogShown()) << "the next start asks again";
}

TEST_F(ConsentTest, LinksOpenTheTwoPagesAndKeepTheDialog) {
    startToMenu();
    ASSERT_TRUE(session().tapNode("隐私政策"));
    ASSERT_TRUE(session().tapNode("用户协议"));
    std::string base = VELMORA_PRIVACY_BASE_URL;
    EXPECT_EQ(journal().urls, (std::vector<std::string>{privacyPageUrl(base, kPrivacyPolicyPath),
                                                        privacyPageUrl(base, kUserAgreementPath)}));
    // Spelled out in full, so that a change to kPrivacyPolicyPath or privacyPageUrl shows up here
    // even though the check above would follow it.
    EXPECT_EQ(journal().urls[0], base + "/html/yszc/yszc_velmorareader_v10.html");
    EXPECT_TRUE(menu()->isFirstDialogShown());
    EXPECT_EQ(effects(), 2);
    // Reading the pages is no decision, so nothing may go to the host.
    EXPECT_TRUE(journal().bridge.empty());
}

// Headless, but a backend that hands pages to the system's opener.
class DesktopLikeBackend : public HeadlessBackend {
  public:
    DesktopLikeBackend() : HeadlessBackend(Size(480, 800)) {}
    // Everything else stays headless, so the test needs no window; the name is what sets this
    // backend apart from its base.
    const char* name() const override { return "sdl"; }
};

TEST_F(ConsentTest, ALinkNoBrowserCouldOpenShowsItsAddressAndSaysSo) {
    startOn(std::make_unique<DesktopLikeBackend>());
    ASSERT_TRUE(waitForScreen("MenuSence"));
    auto shownLabelsStartingWith = [&](const std::string& prefix) {
        std::vector<std::string> found;
        node_query::forEach(director().getRunningScene(), [&](Node& n) {
            auto* l = dynamic_cast<Label*>(&n);
            // rfind with position 0 can match at the start only, which makes it a test for the
            // prefix.
            if (l && l->isEffectivelyVisible() && l->getString().rfind(prefix, 0) == 0) {
                found.push_back(l->getString());
            }
        });
        return found;
    };
    const std::string said = platform().texts().valueForKey("link_open_failed");
    // An empty message would be a prefix of every label, and the checks below would mean nothing.
    ASSERT_FALSE(said.empty());
    const std::string base = VELMORA_PRIVACY_BASE_URL;

    // No such file exists in the test's data directory, so the program cannot even be started.
    // That failure is known at once, and the line can be checked without waiting.
    platform().urlOpener().setProgram(data().file("no-browser-here"));
    ASSERT_TRUE(session().tapNode("隐私政策"));
    EXPECT_EQ(shownLabelsStartingWith(said),
              std::vector<std::string>{said + "\n" + privacyPageUrl(base, kPrivacyPolicyPath)});
    EXPECT_TRUE(menu()->isFirstDialogShown());
    ASSERT_TRUE(session().tapNode("用户协议"));
    // Comparing the whole list also shows that the new line has replaced the earlier one and was
    // not added to it.
    EXPECT_EQ(shownLabelsStartingWith(said),
              std::vector<std::string>{said + "\n" + privacyPageUrl(base, kUserAgreementPath)});

    // An opener that starts but finds no browser ends with a failure status.
    const std::string noBrowser = data().file("opener-without-browser.sh");
    ASSERT_TRUE(FileUtils::writeFile(noBrowser, "#!/bin/sh\nexit 3\n"));
    // The script needs the execute bit, or this would be the same case as a program that cannot
    // start.
    ASSERT_EQ(chmod(noBrowser.c_str(), 0755), 0);
    platform().urlOpener().setProgram(noBrowser);
    ASSERT_TRUE(session().tapNode("隐私政策"));
    // The failure is known only when the script has ended, so the test waits for that and then
    // runs a frame in which the app takes up the result. The address expected next differs from
    // the one now on screen, so the old line cannot satisfy the check.
    ASSERT_TRUE(platform().urlOpener().waitForOpeners(10));
    session().frame();
    EXPECT_EQ(shownLabelsStartingWith(said),
              std::vector<std::string>{said + "\n" + privacyPageUrl(base, kPrivacyPolicyPath)});

    // A page that opens clears the line; so does leaving the dialog.
    platform().urlOpener().setProgram("true");
    // The command true ends with status 0, which counts as a page that opened.
    ASSERT_TRUE(session().tapNode("隐私政策"));
    ASSERT_TRUE(platform().urlOpener().waitForOpeners(10));
    session().frame();
    EXPECT_TRUE(shownLabelsStartingWith(said).empty());
    platform().urlOpener().setProgram(data().file("no-browser-here"));
    // Fails on purpose, to put a line back on screen for the refusal to clear.
    ASSERT_TRUE(session().tapNode("用户协议"));
    ASSERT_EQ(shownLabelsStartingWith(said).size(), 1u);
    tap(kFirstRefuse);
    EXPECT_TRUE(menu()->isSecondDialogShown());
    EXPECT_TRUE(shownLabelsStartingWith(said).empty());
    // One entry for each of the five link taps, whether or not the page opened.
    EXPECT_EQ(journal().urls.size(), 5u);
}

// Every menu button, and the dimmed space around the dialog, while a dialog shows.
TEST_F(ConsentTest, MenuButtonsDoNothingWhileADialogIsShown) {
    // The first point is the start button and (9, 52) is the button that reopens the first dialog.
    // On a free menu both would act.
    const Point menuPoints[] = {{50, 15}, {10, 7},  {9, 52},  {9, 46},
                                {91, 52}, {91, 46}, {91, 40}, {50, 90}};
    for (bool second : {false, true}) {
        startToMenu();
        if (second) {
            tap(kFirstRefuse);
        }
        // Taken after the refusal, whose own tap has already played a sound.
        int effectsBefore = effects();
        for (Point p : menuPoints) {
            SCOPED_TRACE(testing::Message()
                         << (second ? "second" : "first") << " dialog, tap " << p.x << "," << p.y);
            tap(p);
            // Leaves time for a delayed exit or a change of screen to show itself; checking right
            // after the tap could miss either.
            session().wait(0.3);
            EXPECT_FALSE(session().ended());
            EXPECT_EQ(session().screenName(), "MenuSence");
            EXPECT_FALSE(session().platform().director().isInTransition());
            EXPECT_EQ(menu()->isFirstDialogShown(), !second);
            EXPECT_EQ(menu()->isSecondDialogShown(), second);
            EXPECT_EQ(effects(), effectsBefore);
        }
        EXPECT_TRUE(journal().bridge.empty());
        EXPECT_TRUE(journal().urls.empty());
        stop();
        // The next round needs a first start again. With the file kept, the counter would be found
        // above 0 and no dialog would come up.
        std::filesystem::remove(data().file("settings.xml"));
    }
}

TEST_F(ConsentTest, BackKeyDuringADialogEndsAtOnceAndAsksAgainNextStart) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second dialog" : "first dialog");
        startToMenu();
        host.install(session().platform().bridge());
        if (second) {
            tap(kFirstRefuse);
        }
        // The start has already counted itself, so the 0 below can only come from the back key.
        ASSERT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 1);
        session().key(6);
        session().frame();
        EXPECT_TRUE(session().ended());
        // The host must not take leaving for a refusal: the counter is reset, but false is not
        // sent.
        EXPECT_TRUE(host.decisions.empty()) << "no decision was made";
        EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 0);
        stop();
        startToMenu();
        EXPECT_TRUE(menu()->isFirstDialogShown());
        stop();
        std::filesystem::remove(data().file("settings.xml"));
    }
}

// The back key resets the counter only when the dialog came up by itself. A dialog opened from the
// menu's button belongs to a user who is past the question, and putting the counter to 0 would
// make the next start ask again.
TEST_F(ConsentTest, BackKeyOnAReopenedDialogLeavesTheCounter) {
    struct Case {
        const char* what;
        bool agreeFirst;  // on the first start, before reopening
        bool refuseOnce;  // in the reopened dialog
    };
    const Case cases[] = {
        {"agreed, reopened, back", true, false},
        {"agreed, reopened, refused, back", true, true},
        {"later start, reopened, back", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startToMenu();
        if (c.agreeFirst) {
            tap(kFirstAgree);
        } else {
            stop();
            startToMenu();  // counter 1 found: no dialog of its own
        }
        ASSERT_FALSE(menu()->isFirstDialogShown());
        // This is 1 after agreeing on the first start and 2 on a later start, so the value is read
        // here and not written into the cases.
        const int stored = settings().getIntegerForKey("appUseTime_new", -1);
        ASSERT_TRUE(session().tapNode("yszc_showbtn1.png"));
        ASSERT_TRUE(menu()->isFirstDialogShown());
        if (c.refuseOnce) {
            tap(kFirstRefuse);
            ASSERT_TRUE(menu()->isSecondDialogShown());
        }
        session().key(6);
        session().frame();
        EXPECT_TRUE(session().ended());
        EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), stored);
        stop();
        startToMenu();
        EXPECT_FALSE(menu()->isFirstDialogShown()) << "the next start asks nothing";
        stop();
        std::filesystem::remove(data().file("settings.xml"));
    }
}

TEST_F(ConsentTest, BridgeJournalShowsExactlyTheCallsMade) {
    startToMenu();
    tap(kFirstRefuse);
    tap(kSecondAgree);
    const auto& calls = journal().bridge;
    // The first refusal adds no call. Agreeing makes two, in a fixed order: a static call fetches
    // the activity, then the decision is sent to that object.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, MenuSence::kActivityClass);
    EXPECT_EQ(calls[0].method, "rtnActivity");
    EXPECT_EQ(calls[0].signature, "()Ljava/lang/Object;");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].className, MenuSence::kActivityClass);
    EXPECT_EQ(calls[1].method, "isUserAgreeYszc");
    // In JNI notation this takes one boolean and returns nothing; the journal keeps the argument
    // as text.
    EXPECT_EQ(calls[1].signature, "(Z)V");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"true"});
}

TEST_F(ConsentTest, AMissingHostMethodSkipsTheCall) {
    startToMenu();
    NativeBridge& bridge = session().platform().bridge();
    // Clears what the platform registered itself, so that only the methods added below can be
    // found.
    bridge.unregisterClass(MenuSence::kActivityClass);
    int instanceCalls = 0;
    // Only the instance method: without the activity nothing is called.
    bridge.registerMethod(MenuSence::kActivityClass, "isUserAgreeYszc", "(Z)V",
                          [&](const HostObject&, const auto&) {
                              ++instanceCalls;
                              return BridgeValue();
                          });
    tap(kFirstAgree);
    EXPECT_EQ(instanceCalls, 0);
    // A call whose method is not found leaves no entry in the journal. The dialog closes all the
    // same, so the user is not held up by a host that lacks the method.
    EXPECT_TRUE(journal().bridge.empty());
    EXPECT_FALSE(menu()->isFirstDialogShown());

    // Only the activity: it is fetched, the decision has nowhere to go.
    bridge.unregisterClass(MenuSence::kActivityClass);
    int activityCalls = 0;
    bridge.registerStaticMethod(MenuSence::kActivityClass, "rtnActivity", "()Ljava/lang/Object;",
                                [&](const HostObject&, const auto&) {
                                    ++activityCalls;
                                    return BridgeValue(host.activity);
                                });
    // The same name under another signature is not the method asked for.
    bridge.registerMethod(MenuSence::kActivityClass, "isUserAgreeYszc", "(I)V",
                          [&](const HostObject&, const auto&) {
                              ++instanceCalls;
                              return BridgeValue();
                          });
    // The first half closed the dialog, so the menu's button has to bring it back before agreeing
    // a second time.
    session().tap(9, 52);
    tap(kFirstAgree);
    EXPECT_EQ(activityCalls, 1);
    // Both instance handlers share this counter, so 0 covers the whole test, including the one
    // with the (I)V signature.
    EXPECT_EQ(instanceCalls, 0);
    ASSERT_EQ(journal().bridge.size(), 1u);
    EXPECT_EQ(journal().bridge[0].method, "rtnActivity");
}

// No RecordingHost is installed here, so the calls go to the platform's own desktop host, which
// writes the decision to its state file.
TEST_F(ConsentTest, TheDecisionReachesTheDesktopHostAndOutlivesTheRun) {
    startToMenu();
    double before = session().platform().wallClock();
    tap(kFirstRefuse);
    tap(kSecondAgree);
    auto decision = session().platform().desktopHost().lastDecision();
    ASSERT_TRUE(decision.has_value());
    EXPECT_TRUE(decision->agreed);
    // Rounded down because the time may be kept in whole seconds: with 100.7 read before the tap,
    // a stored 100 still passes.
    EXPECT_GE(decision->time, std::floor(before));
    EXPECT_LE(decision->time, session().platform().wallClock());
    EXPECT_TRUE(std::filesystem::exists(data().file(DesktopHost::kStateFile)));

    stop();
    // There is no wait for the menu: the decision has to be there as soon as the platform is up.
    start();
    auto kept = session().platform().desktopHost().lastDecision();
    ASSERT_TRUE(kept.has_value());
    // Compares the time too, so a restart may not stamp the decision anew.
    EXPECT_EQ(*kept, *decision);
}

// The texts of both dialogs on a window that stretches the design unevenly.
TEST_F(ConsentTest, DialogTextsFollowTheirLayoutOnAStretchedWindow) {
    start(fixtureDir(), kEpoch, 900, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    // Gives 1.875 across and 2.0 down. With unequal factors, a label that used one of them for
    // both axes would fail.
    const float sx = 900.0f / 480, sy = 1600.0f / 800;
    const Color3B black{0, 0, 0}, blue{0, 0, 255};
    struct Row {
        const char* key;
        float fontSize, x, y;
        Color3B color;
        Size box;
        bool first;
    };
    // Positions are in percent of the window: the first title at (50, 55) belongs at x 450 and y
    // 880. An empty Size stands for a label without a fixed box.
    const Row rows[] = {
        {"yszc_yyxy_title", 60, 50, 55, black, Size(), true},
        {"yszc_yyxy_content", 38, 51, 33, black, Size(690, 500), true},
        {"yszc_yyxy_dianjichakan", 38, 25, 31, black, Size(), true},
        {"yszc_title", 38, 44, 31, blue, Size(), true},
        {"yszc_yyxy_ji", 38, 56, 31, black, Size(), true},
        {"yhxy_title", 38, 68, 31, blue, Size(), true},
        {"second_yszc_yhxy_title", 60, 50, 48, black, Size(), false},
        {"second_yszc_yyxy_content", 38, 51, 36, black, Size(690, 200), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        std::string text = session().platform().texts().valueForKey(r.key);
        ASSERT_FALSE(text.empty()) << "the fixture lacks the key";
        Label* found = nullptr;
        for (auto& child : menu()->getChildren()) {
            auto* l = dynamic_cast<Label*>(child.get());
            if (l && l->getString() == text) {
                found = l;
            }
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getLocalZOrder(), 5);
        // The second dialog's labels exist from the start and are only hidden, which is why they
        // can be found and measured here as well.
        EXPECT_EQ(found->isVisible(), r.first) << "only the first dialog shows on a first start";
        EXPECT_EQ(found->getFontName(), "Arial");
        EXPECT_FALSE(found->isFontFile());
        EXPECT_FLOAT_EQ(found->getFontSize(), r.fontSize);
        EXPECT_EQ(found->getColor(), r.color);
        EXPECT_FLOAT_EQ(found->getDimensions().width, r.box.width);
        EXPECT_FLOAT_EQ(found->getDimensions().height, r.box.height);
        EXPECT_EQ(found->resolvedStyle().hAlign, TextHAlign::Left);
        EXPECT_EQ(found->resolvedStyle().vAlign, TextVAlign::Top);
        EXPECT_NEAR(found->getPositionX(), 900 * r.x / 100, 0.01);
        EXPECT_NEAR(found->getPositionY(), 1600 * r.y / 100, 0.01);
        // Labels are drawn at half the stretch, so 0.9375 across and 1.0 down on this window,
        // while the font size stays as given.
        EXPECT_NEAR(found->getScaleX(), sx * 0.5f, 1e-4);
        EXPECT_NEAR(found->getScaleY(), sy * 0.5f, 1e-4);
    }
}
