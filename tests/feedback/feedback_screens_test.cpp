/*
 * Looks at the comment, account update and account deletion forms from the user's side: where
 * things sit on a stretched window, which texts they show, when the confirm button works, how a
 * form is left and when it makes a sound. The layout tests open a form on a 900 x 1600 window and
 * compare world positions through expectPlaced. The other tests drive the forms with taps, typing
 * and key codes, and mostly end by waiting for MenuSence. Loops over allForms() open the form
 * again on every pass, since the pass before has sent or left it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "form_fixture.h"
#include "platform/media/sound_player.h"
#include "platform/scene/label.h"

namespace {

class FeedbackScreenTest : public FormFixture {
  protected:
    // Where a node's anchor lands, in % of the window, and its world scale
    // relative to the window's stretch.
    void expectPlaced(stage::Node* n, float xPercent, float yPercent, float k) {
        // A failed ASSERT leaves only this helper, not the test that called it, so a caller that
        // goes on to use the node must check it again.
        ASSERT_NE(n, nullptr);
        stage::Size win = platform().director().getWinSize();
        // The anchor is a fraction of the content size, so it is multiplied out to a local point
        // before the conversion. A box of 528 x 228 anchored at its middle would give (264, 114).
        stage::Vec2 p =
            n->convertToWorldSpace(stage::Vec2(n->getContentSize().width * n->getAnchorPoint().x,
                                               n->getContentSize().height * n->getAnchorPoint().y));
        EXPECT_NEAR(p.x, win.width * xPercent / 100, 0.5f);
        EXPECT_NEAR(p.y, win.height * yPercent / 100, 0.5f);
        stage::Vec2 s = n->worldScale();
        // The two axes stretch differently. At 900 x 1600 they stretch by 1.875 and 2, so a node
        // with k 0.5 must have the world scale 0.9375 across and 1 up.
        EXPECT_NEAR(s.x, win.width / 480 * k, 1e-4f);
        EXPECT_NEAR(s.y, win.height / 800 * k, 1e-4f);
    }
    void openStretched(const FormCase& form) {
        // The window's shape differs from 480 x 800, so a layout that used one stretch for both
        // axes would miss its expected places.
        start(fixtureDir(), kEpoch, 900, 1600);
        ASSERT_TRUE(waitForScreen("MenuSence"));
        openForm(form);
    }
    // The replace takes effect at the next frame.
    void expectFadeStarted() {
        // A frame is run only if the transition has not begun, so one already under way is not
        // moved on.
        if (!platform().director().isInTransition()) {
            session().frame();
        }
        EXPECT_EQ(platform().director().transitionKind(), stage::TransitionKind::Fade);
    }
    // Returns the first label that begins with the prefix, or null if there is none, which some
    // callers use to prove that a text is absent.
    stage::Label* labelStartingWith(const std::string& prefix) {
        for (auto* l : all<stage::Label>()) {
            if (l->getString().rfind(prefix, 0) == 0 && !l->getString().empty()) {
                return l;
            }
        }
        return nullptr;
    }
};

// The numbers go to expectPlaced as they are. A title at x 50, y 73 with k 0.5 must have its
// anchor at (450, 1168) on the 900 x 1600 window, at half the stretched size.
struct Placement {
    const char* picture;
    float x, y, k;
};

struct LayoutCase {
    const char* form;
    std::vector<Placement> sprites;
    std::vector<Placement> buttons;
    float boxY, boxK;  // boxK 0: no box
};

class FeedbackLayoutTest : public FeedbackScreenTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FeedbackLayoutTest, ElementsSitWhereTheDesignPutsThemOnAStretchedWindow) {
    const LayoutCase& c = GetParam();
    openStretched(formNamed(c.form));
    for (const auto& p : c.sprites) {
        SCOPED_TRACE(p.picture);
        expectPlaced(sprite(p.picture), p.x, p.y, p.k);
    }
    for (const auto& p : c.buttons) {
        SCOPED_TRACE(p.picture);
        expectPlaced(button(p.picture), p.x, p.y, p.k);
    }
    // The scale also serves as the mark for a form with a box. At 0 the form must hold no edit box
    // at all, and boxY is not read.
    if (c.boxK > 0) {
        stage::EditBox* b = box();
        expectPlaced(b, 50, c.boxY, c.boxK);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getContentSize().width, 528);
        EXPECT_EQ(b->getContentSize().height, 228);
        EXPECT_EQ(b->getPlaceHolder(), kPlaceholder);
        EXPECT_EQ(b->getMaxLength(), 500);
        EXPECT_EQ(b->getInputMode(), stage::EditBox::InputMode::Any);
        EXPECT_EQ(b->getFontSize(), 30);
    } else {
        EXPECT_TRUE(all<stage::EditBox>().empty());
    }
    // The dialog: hidden, over everything, its picture and back button laid
    // out on a 480 x 800 panel stretched to the window.
    const FormCase& form = formNamed(c.form);
    // The dialog's parts are measured while it is still hidden, so the form must build and place
    // them on opening and not only once they are shown.
    EXPECT_FALSE(dialogShown(form));
    expectPlaced(sprite(form.dialog), 50, 50, 0.9f);
    expectPlaced(sprite("resultbg.png"), 50, 50, 1);
    // The button is found by its tag and not by its picture, because the deletion form uses
    // "comment_btn_back.png" for its own leave button too. If several buttons had the tag, the
    // last would be taken.
    stage::Node* back = nullptr;
    for (auto* b : all<stage::Button>()) {
        if (b->getTag() == 3) {
            back = b;
        }
    }
    expectPlaced(back, 50, 40, 0.9f);
}

// The runs are named after their forms. The two zeros closing the deletion form's case say that it
// has no box.
INSTANTIATE_TEST_SUITE_P(Forms, FeedbackLayoutTest,
                         ::testing::Values(LayoutCase{"CommentSence",
                                                      {{"comment_bg.png", 50, 50, 1},
                                                       {"comment_title.png", 50, 73, 0.5f}},
                                                      {{"comment_btn_commit.png", 30, 37, 0.75f},
                                                       {"comment_btn_cancel.png", 70, 37, 0.75f}},
                                                      55,
                                                      0.8f},
                                           LayoutCase{"AccountUpdateSence",
                                                      {{"comment_update_bg.png", 50, 50, 1},
                                                       {"comment_update_title.png", 50, 73, 0.5f}},
                                                      {{"comment_update_btn_ok.png", 30, 10, 0.75f},
                                                       {"comment_btn_cancel.png", 70, 10, 0.75f}},
                                                      43.5f,
                                                      0.7f},
                                           LayoutCase{"DelAccountSence",
                                                      {{"del_account_bg.png", 50, 50, 1},
                                                       {"del_account_title.png", 50, 70, 0.5f}},
                                                      {{"del_account_btn_ok.png", 30, 13, 0.75f},
                                                       {"comment_btn_back.png", 70, 13, 0.75f}},
                                                      0,
                                                      0}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST_F(FeedbackScreenTest, FeedbackShowsTheIdLineAtTheLeftEdge) {
    openStretched(formNamed("CommentSence"));
    stage::Label* id = labelStartingWith("ID:");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getString(), "ID:" + userId());
    EXPECT_EQ(id->getFontSize(), 36);
    // With the anchor at the middle of the left edge, the place checked below is where the text
    // begins: 1% of 900 is 9 across and 3% of 1600 is 48 up.
    EXPECT_EQ(id->getAnchorPoint().x, 0);
    EXPECT_EQ(id->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(id->getColor(), stage::Color3B::black());
    expectPlaced(id, 1, 3, 0.5f);
}

TEST_F(FeedbackScreenTest, AccountScreensExplainWithTheirTexts) {
    struct Case {
        const char* form;
        const char* text;
        // The size and boxHeight are the label's own values before scaling. At the expected scale
        // of 0.5 the width of 760 takes up 380 of the 480 design units.
        float size, y, boxHeight;
    } cases[] = {{"AccountUpdateSence", "请写下需要更新的账号信息。", 44, 50.5f, 400},
                 {"DelAccountSence", "注销后账号的数据将被删除。", 50, 35, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        openStretched(formNamed(c.form));
        stage::Label* l = labelStartingWith(c.text);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getString(), c.text);
        EXPECT_EQ(l->getFontSize(), c.size);
        EXPECT_EQ(l->getDimensions().width, 760);
        EXPECT_EQ(l->getDimensions().height, c.boxHeight);
        EXPECT_EQ(l->getColor(), stage::Color3B::black());
        expectPlaced(l, 50, c.y, 0.5f);
        // The ID line belongs to the comment form; these two must not show it.
        EXPECT_EQ(labelStartingWith("ID:"), nullptr);
    }
}

TEST_F(FeedbackScreenTest, CommitIsEnabledExactlyWhileTheBoxHoldsText) {
    openForm(formNamed("CommentSence"));
    stage::Button* commit = button("comment_btn_commit.png");
    ASSERT_NE(commit, nullptr);
    EXPECT_EQ(box()->getText(), "");
    EXPECT_FALSE(commit->isEnabled());
    // A tap on the disabled button sends nothing.
    session().tapAt(node_query::centre(*commit));
    EXPECT_FALSE(dialogShown(formNamed("CommentSence")));
    // Editing begins at the box's own font size, whatever was set before.
    box()->setFontSize(12);
    typeIntoBox("好");
    EXPECT_EQ(box()->getFontSize(), 30);
    EXPECT_TRUE(commit->isEnabled());
    // The erase counts characters, not bytes: "好" takes three bytes in UTF-8, and one step still
    // empties the box and disables the button.
    ASSERT_TRUE(session().erase(1));
    EXPECT_FALSE(commit->isEnabled());
    ASSERT_TRUE(session().type("ab"));
    ASSERT_TRUE(session().erase(1));
    // One of the two letters is left, so the button follows whether there is text and not whether
    // the last action was an erase.
    EXPECT_TRUE(commit->isEnabled());
    EXPECT_TRUE(platform().journal().http.empty());
}

TEST_F(FeedbackScreenTest, UpdateStartsWithTheTextSentLastAndWaitsForAChange) {
    openForm(formNamed("CommentSence"));
    typeIntoBox("上次的意见");
    tapPicture("comment_btn_commit.png");
    // The text travels from one form to the other through the stored user_comment setting, not
    // through the form itself.
    openForm(formNamed("AccountUpdateSence"));
    stage::Button* ok = button("comment_update_btn_ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(box()->getText(), "上次的意见");
    EXPECT_FALSE(ok->isEnabled()) << "not before the first change";
    typeIntoBox("!");
    EXPECT_TRUE(ok->isEnabled());
    // Five characters from the stored text and the "!" make six. Emptying the box disables the
    // button again, although the text has been changed by then.
    ASSERT_TRUE(session().erase(6));
    EXPECT_EQ(box()->getText(), "");
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(FeedbackScreenTest, TheBoxTakesAtMostFiveHundredCharactersOverSeveralLines) {
    openForm(formNamed("CommentSence"));
    typeIntoBox("第一行\n第二行");
    EXPECT_EQ(box()->getText(), "第一行\n第二行");
    std::string many, kept = "第一行\n第二行";
    // Line breaks count towards the limit, so the first text uses 3 + 1 + 3 = 7 characters. Of the
    // 600 typed next, those with i from 0 to 492 fit, which makes 493 + 7 = 500, and the other 107
    // are dropped.
    for (int i = 0; i < 600; ++i) {
        many += "字";
        if (7 + i < 500) {
            kept += "字";
        }
    }
    // Typing reports success even though only part of the text finds room.
    ASSERT_TRUE(session().type(many));
    EXPECT_EQ(box()->getText(), kept);
}

TEST_F(FeedbackScreenTest, AfterSendingOnlyTheDialogBackAndTheBackKeyWork) {
    for (const auto& form : allForms()) {
        for (bool useKey : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (useKey ? " back key" : " dialog back"));
            openForm(form);
            if (form.hasBox) {
                typeIntoBox("x");
            }
            // The leave button's place is noted while the form is still open to taps; once the
            // dialog is up, the test taps that bare spot to show that nothing beneath it answers.
            stage::Vec2 leave = node_query::centre(*button(form.leave));
            tapPicture(form.confirm);
            settleRequests();
            ASSERT_TRUE(dialogShown(form));
            if (form.hasBox) {
                EXPECT_FALSE(box()->isEnabled());
            }
            session().tapAt(leave);
            // Leaving would start only with a later frame, so some time must pass before the
            // unchanged screen proves anything.
            session().wait(0.1);
            EXPECT_EQ(session().screenName(), form.name) << "the leave button is dead now";
            EXPECT_FALSE(platform().director().isInTransition());
            if (useKey) {
                session().key(6);
            } else {
                // The topmost "comment_btn_back.png" is the dialog's.
                tapPicture("comment_btn_back.png");
            }
            expectFadeStarted();
            ASSERT_TRUE(waitForScreen("MenuSence"));
        }
    }
}

TEST_F(FeedbackScreenTest, WhileEditingTheLeaveButtonAndTheBackKeyReturnToTheMenu) {
    for (const auto& form : allForms()) {
        for (bool useKey : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (useKey ? " back key" : " leave button"));
            openForm(form);
            if (useKey) {
                // Code 27 is tried first and given time to act, so the change of screen afterwards
                // can only come from code 6.
                session().key(27);
                session().wait(0.1);
                EXPECT_EQ(session().screenName(), form.name) << "only code 6 is back";
                session().key(6);
            } else {
                tapPicture(form.leave);
            }
            expectFadeStarted();
            ASSERT_TRUE(waitForScreen("MenuSence"));
            // No pass confirms a form, so the journal must still be empty after the last one.
            EXPECT_TRUE(platform().journal().http.empty()) << "leaving sends nothing";
        }
    }
}

TEST_F(FeedbackScreenTest, ButtonEffectFollowsEachFormsSoundRule) {
    for (const auto& form : allForms()) {
        for (bool soundOpen : {true, false}) {
            for (int action = 0; action < 3; ++action) {  // confirm, leave, back key
                SCOPED_TRACE(std::string(form.name) + (soundOpen ? " sound on" : " sound off") +
                             " action " + std::to_string(action));
                // The flag is static and keeps its value between passes, so it is switched on
                // again for opening and typing. Only the action under test then runs with the
                // sound setting of this pass.
                GameUtil::isSoundOpen = true;
                openForm(form);
                if (form.hasBox) {
                    typeIntoBox("x");
                }
                GameUtil::isSoundOpen = soundOpen;
                // Counted after the typing, so that only effects from the action itself make up
                // the difference.
                int before = buttonEffects();
                if (action == 0) {
                    tapPicture(form.confirm);
                    settleRequests();  // the dialog comes with the answer
                } else if (action == 1) {
                    tapPicture(form.leave);
                } else {
                    session().key(6);
                }
                // The condition reads as (soundOpen or no need for sound) ? 1 : 0. With the sound
                // off, a form whose effect needs sound plays nothing, while a form without that
                // rule still plays its effect once.
                int expected = soundOpen || !form.effectNeedsSound ? 1 : 0;
                EXPECT_EQ(buttonEffects() - before, expected);
                if (action == 0) {
                    // The dialog's back button follows the same rule.
                    before = buttonEffects();
                    tapPicture("comment_btn_back.png");
                    EXPECT_EQ(buttonEffects() - before, expected);
                }
                // All three actions must end in the menu, the confirm only by way of the dialog's
                // back button, so the next pass starts from the same screen.
                ASSERT_TRUE(waitForScreen("MenuSence"));
            }
        }
    }
}

TEST_F(FeedbackScreenTest, OpeningAFormStopsTheMusic) {
    for (const auto& form : allForms()) {
        SCOPED_TRACE(form.name);
        startToMenu();
        // The music is started by hand and seen playing first; without that, silence after opening
        // the form would prove nothing.
        platform().sound().playBackgroundMusic("bgmusic_menu.mp3", true);
        ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
        openForm(form);
        EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    }
}

}  // namespace
