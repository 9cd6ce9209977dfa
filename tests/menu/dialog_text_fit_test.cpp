// The consent dialogs' bodies as the content words them, at the design size:
// the last line ends above what lies below it.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "menu/menu_fixture.h"
#include "platform/platform.h"

using namespace stage;

namespace {

class DialogTextFitTest : public MenuFixture {
  protected:
    // Searches the menu's direct children in their order and returns the first that passes, or
    // null. The menu keeps ownership of the node.
    Node* node(const std::function<bool(Node&)>& keep) {
        for (auto& child : menu()->getChildren()) {
            if (keep(*child)) {
                return child.get();
            }
        }
        return nullptr;
    }
    Label* labelOf(const char* key) {
        const std::string text = platform().texts().valueForKey(key);
        // The cast needs no check of its own, because the predicate accepts nothing but a Label; a
        // null result passes through to the caller's assertion.
        return static_cast<Label*>(node([&](Node& n) {
            auto* l = dynamic_cast<Label*>(&n);
            return l && l->getString() == text;
        }));
    }
    Node* sprite(const char* picture) {
        return node([&](Node& n) {
            auto* s = dynamic_cast<Sprite*>(&n);
            return s && s->getPictureName() == picture;
        });
    }
    // Where the body's lines end: its box's top less the height of its lines.
    float linesBottom(const Label& body) {
        TextStyle style = body.resolvedStyle();
        // Keeping the width makes the text wrap as it does in the dialog, while the height of 0
        // takes the box's own height out of the measurement.
        style.dimensions = Size(body.getDimensions().width, 0);
        Size lines = platform().backend().measureText(style, body.getString());
        return body.getBoundingBox().maxY() - lines.height * body.getScaleY();
    }
};

TEST_F(DialogTextFitTest, EachBodyEndsAboveWhatFollowsIt) {
    if (fullResourceDir().empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    startToMenu(fullResourceDir());
    struct Case {
        const char* body;
        std::vector<const char*> below;  // label keys or pictures
    };
    const Case cases[] = {
        {"yszc_yyxy_content",
         {"yszc_yyxy_dianjichakan", "yszc_title", "yszc_yyxy_ji", "yhxy_title"}},
        {"second_yszc_yyxy_content", {"yszc_btn_second_exit.png", "yszc_btn_second_ok.png"}},
    };
    int shrunk = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Label* body = labelOf(c.body);
        ASSERT_NE(body, nullptr);
        // The tallest top edge among the followers is the only one the text has to clear, so a
        // single comparison after the loop covers them all.
        float highest = 0;
        for (const char* name : c.below) {
            // A name containing ".png" is looked up as a sprite's picture, any other as a text key
            // whose wording a label must show.
            Node* n =
                std::string(name).find(".png") != std::string::npos ? sprite(name) : labelOf(name);
            ASSERT_NE(n, nullptr) << name;
            highest = std::max(highest, n->getBoundingBox().maxY());
        }
        EXPECT_GT(linesBottom(*body), highest);
        EXPECT_GE(body->getFontSize(), 26);
        // Counts the bodies set smaller than 38; the check after the loop wants one of the two,
        // and neither may go below 26.
        shrunk += body->getFontSize() < 38;
    }
    EXPECT_EQ(shrunk, 1) << "the refusal's third line, \"出。\", is what gave way";
}

}  // namespace
