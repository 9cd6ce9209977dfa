/*
 * Asks the session to focus an edit box in several states and checks that three views agree: the
 * result returned, the box the platform holds as focused, and whether typing is taken. The form is
 * opened anew for each case, because the cases disable or hide parts of it.
 */
#include <string>

#include <gtest/gtest.h>

#include "feedback/form_fixture.h"

// `focus` gives the focus only to a box a user could type into.
class FocusTest : public FormFixture {};

TEST_F(FocusTest, ADisabledOrHiddenBoxTakesNoFocus) {
    using Focus = AppSession::Focus;
    struct Case {
        const char* what;
        // A plain function pointer is enough as long as the lambdas in the table capture nothing.
        void (*prepare)(stage::EditBox&);
        const char* name;
        Focus expected;
    };
    const Case cases[] = {
        {"usable", [](stage::EditBox&) {}, kPlaceholder, Focus::Focused},
        {"no such box", [](stage::EditBox&) {}, "no such box", Focus::NoMatch},
        {"disabled", [](stage::EditBox& b) { b.setEnabled(false); }, kPlaceholder, Focus::Disabled},
        {"hidden", [](stage::EditBox& b) { b.setVisible(false); }, kPlaceholder, Focus::Hidden},
        {"inside a hidden parent", [](stage::EditBox& b) { b.getParent()->setVisible(false); },
         kPlaceholder, Focus::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stop();
        openForm(formNamed("CommentSence"));
        stage::EditBox* b = box();
        ASSERT_NE(b, nullptr);
        c.prepare(*b);
        EXPECT_EQ(session().focusBox(c.name), c.expected);
        // In the "no such box" case the form's own box is usable, and it still must not receive
        // the focus by mistake.
        EXPECT_EQ(platform().textInput().focused() == b, c.expected == Focus::Focused);
        EXPECT_EQ(session().type("x"), c.expected == Focus::Focused);
    }
}
