// A frame that is not drawn must show nothing new: on every screen, while
// lists scroll, carets blink, timers and sliders run, whatever the painter
// reads stays as it was when the last frame was drawn.
#include <cmath>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/script_runner.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/sprite.h"
#include "platform/ui/scroll_view.h"
#include "support/app_fixture.h"

using namespace stage;

namespace {

void put(std::ostream& out, const Affine& m) {
    out << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' ' << m.ty;
}

void put(std::ostream& out, const Rect& r) {
    out << r.minX() << ' ' << r.minY() << ' ' << r.size.width << ' ' << r.size.height;
}

void putLooks(std::ostream& out, const Node& n) {
    // Colour parts and opacity are turned into int so that they print as numbers and not as
    // characters.
    Color3B c = n.getColor();
    out << " o" << int(n.getOpacity()) << " c" << int(c.r) << ',' << int(c.g) << ',' << int(c.b)
        << " s" << n.getContentSize().width << 'x' << n.getContentSize().height;
}

void putSprite(std::ostream& out, const Sprite& s) {
    // The texture goes in by its address, so a change to another texture shows even when nothing
    // else about the sprite differs.
    out << " tex" << static_cast<const void*>(s.getTexture()) << " f" << s.isFlippedX()
        << s.isFlippedY() << " nine" << s.isNineSlice() << ' ';
    put(out, s.getCapInsets());
}

// Everything the window's painter reads, in its drawing order (hidden
// subtrees are not drawn, so not read).
void snapshot(std::ostream& out, Node& n) {
    if (!n.isVisible()) {
        return;
    }
    // The world transform includes the parents' movement, so a scrolled list changes the text of
    // what lies in it.
    put(out, n.nodeToWorldTransform());
    putLooks(out, n);
    out << " z" << n.getLocalZOrder();
    if (n.clipsChildren()) {
        out << " clip ";
        put(out, n.clippingRect());
    }
    if (auto* s = dynamic_cast<Sprite*>(&n)) {
        putSprite(out, *s);
    } else if (auto* l = dynamic_cast<Label*>(&n)) {
        const TextStyle& st = l->resolvedStyle();
        out << " text[" << l->getString() << "] " << st.font << ' ' << st.fontSize << ' '
            << st.dimensions.width << 'x' << st.dimensions.height << ' ' << int(st.hAlign)
            << int(st.vAlign);
    } else if (auto* p = dynamic_cast<ProgressTimer*>(&n)) {
        out << " progress" << int(p->getType()) << ' ' << p->getPercentage() << ' '
            << p->getMidpoint().x << ',' << p->getMidpoint().y << ' ' << p->getBarChangeRate().x
            << ',' << p->getBarChangeRate().y << ' ' << p->isReverseDirection();
        // The timer's picture is written from here, with its own looks, because the timer is what
        // holds it.
        if (Sprite* s = p->getSprite()) {
            putLooks(out, *s);
            putSprite(out, *s);
        }
    }
    // Tested apart from the chain above, so the scroll bar is added to whatever that chain wrote.
    if (auto* v = dynamic_cast<ScrollView*>(&n)) {
        out << " bar" << v->scrollBarOpacity() << ' ';
        put(out, v->scrollBarThumb());
    }
    // The braces keep the tree's shape in the text: the same nodes under other parents give a
    // different snapshot.
    out << " {\n";
    for (const auto& child : n.getChildren()) {
        snapshot(out, *child);
    }
    out << "}\n";
}

class SkippedFramesTest : public AppFixture {
  protected:
    std::string looks() {
        std::ostringstream out;
        // Nine significant digits are enough to tell any two different floats apart, so a tiny
        // movement is not lost in printing.
        out << std::setprecision(9);
        Director& director = session().platform().director();
        out << (director.isInTransition() ? "transition\n" : "");
        // There may be no running scene, and the looks are then just the transition mark or
        // nothing.
        if (Node* scene = director.getRunningScene()) {
            snapshot(out, *scene);
        }
        return out.str();
    }

    // After a frame: a drawn frame is what the window shows now; a skipped
    // one must leave the looks as drawn.
    void checkFrame(const std::string& where) {
        Director& director = session().platform().director();
        screens_.insert(session().screenName());
        ++frames_;
        // A changed count means that this frame was drawn, so its looks become the new standard
        // for the skipped frames after it.
        if (director.framesDrawn() != drawn_) {
            drawn_ = director.framesDrawn();
            shown_ = looks();
            return;
        }
        ++skipped_;
        std::string now = looks();
        // Compared with the last drawn looks and not with the previous frame, so slow changes
        // cannot add up unseen over several skipped frames. Reports end after three, as one
        // undrawn change would otherwise fail again on each skipped frame that follows.
        if (now != shown_ && failures_ < 3) {
            ++failures_;
            ADD_FAILURE() << where << ": a frame that changed the looks of "
                          << session().screenName() << " was not drawn";
        }
    }

    void run(const std::string& script) {
        std::istringstream in(script);
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        ASSERT_TRUE(ScriptRunner::parse(in, commands, error)) << error;
        for (const auto& c : commands) {
            // Failures carry the script's line and command, since one long script covers the whole
            // visit.
            std::string where = "line " + std::to_string(c.line) + " (" + c.name + ")";
            const auto& v = c.numbers;
            if (c.name == "wait") {
                // Rounded, because a quotient that falls just short of a whole number would
                // otherwise lose a frame.
                for (long i = 0; i < std::lround(v[0] / AppSession::kFrame); ++i) {
                    session().frame();
                    checkFrame(where);
                }
                continue;
            }
            if (c.name == "tapnode") {
                // A fatal assertion leaves run() at once, so the rest of the script is dropped;
                // going on would drive the wrong screen.
                ASSERT_TRUE(session().tapNode(c.text)) << where << ": no " << c.text;
            } else if (c.name == "focus") {
                ASSERT_TRUE(session().focus(c.text)) << where << ": no box " << c.text;
            } else if (c.name == "type") {
                ASSERT_TRUE(session().type(c.text)) << where;
            } else if (c.name == "tap") {
                session().tap(float(v[0]), float(v[1]));
            } else if (c.name == "down") {
                session().down(float(v[0]), float(v[1]));
            } else if (c.name == "move") {
                session().move(float(v[0]), float(v[1]));
            } else if (c.name == "up") {
                session().up(float(v[0]), float(v[1]));
            } else if (c.name == "key") {
                session().key(int(v[0]));
            } else {
                // The parser may know more commands than this loop handles. Such a command fails
                // here instead of being passed over silently.
                FAIL() << where << ": not used here";
            }
            // An input command is followed by one checked frame, so the moves of a drag come on
            // separate frames and the list has looks to compare in between.
            session().frame();
            checkFrame(where);
        }
    }

    // Filled on drawn and skipped frames alike, and read at the end to see where the script has
    // been.
    std::set<std::string> screens_;
    // Starts at the largest value, which no real count has at the first check. The first frame is
    // thus taken as drawn and fills shown_ before anything is compared with it.
    unsigned long long drawn_ = ~0ull;
    std::string shown_;
    int frames_ = 0, skipped_ = 0, failures_ = 0;
};

// From a module's first screen back to the gate, and on to the next module.
const std::string kBackToGateAndOn = R"(key 6
wait 1.5
key 6
wait 1.5
down 90 45
move 50 45
up 50 45
wait 1.5
)";

// A slow drag that brings the gate's cards one card to the right; the swipe
// above leaves the gate at its last card.
const std::string kOneCardBack = R"(down 10 45
move 30 45
wait 0.5
move 50 45
wait 0.5
move 70 45
wait 0.5
up 70 45
wait 1.5
)";

// Each module and form, with what moves on it: the gate swiped, lists dragged
// and let go to bounce, a caret blinking, a level's timer, a reader playing.
const std::string kVisit = R"(
tapnode yszc_btn_ok.png
wait 2
tapnode btn_start1.png
wait 1.5
down 90 45
move 70 45
move 50 45
up 50 45
wait 1.5
down 10 45
move 30 45
move 50 45
move 70 45
move 90 45
up 90 45
wait 1.5
tapnode gatebg_1.png
wait 1.5
focus 1
wait 2
type 月
wait 1
tap 50 90
wait 0.5
down 50 40
move 50 50
move 50 60
up 50 60
wait 2
tap 49 61.3
wait 3
key 6
wait 1.5
key 6
wait 1.5
tapnode gatebg_2.png
wait 1.5
down 80 50
move 60 50
move 40 50
up 40 50
wait 2
tap 25 45
wait 3
tap 50 50
wait 3
)" + kBackToGateAndOn + kOneCardBack +
                           kOneCardBack + R"(tapnode gatebg_3.png
wait 1.5
tapnode game590_gate_open.png
wait 3
tap 50 50
wait 2
)" + kBackToGateAndOn + kOneCardBack +
                           R"(tapnode gatebg_4.png
wait 1.5
tap 50 60
wait 3
tap 50 20
wait 3
)" + kBackToGateAndOn + R"(tapnode gatebg_5.png
wait 1.5
tap 50 42.9
wait 2
tapnode game630_detail_thebtn_zhushi.png
wait 3
key 6
wait 1.5
key 6
wait 1.5
key 6
wait 1.5
tapnode comment_showbtn.png
wait 1.5
focus 请输入内容
wait 2
type 好
wait 1.5
)";

TEST_F(SkippedFramesTest, NoFrameThatChangedTheLooksIsSkippedOnAnyScreen) {
    startToMenu();
    run(kVisit);
    // Without this the test would also pass if each frame were drawn and nothing were ever
    // compared. More than a tenth of the frames must have been skipped.
    EXPECT_GT(skipped_, frames_ / 10) << "still frames are skipped at all";
    // A tap by position reports no miss, so a script gone astray could stay on one screen and
    // still find no fault. The list makes sure that these screens were really reached.
    for (const char* s : {"GateSence", "Game120SearchSence", "Game120DetailSence", "GameSence401",
                          "Game590GameSence", "GameSence51", "Game630SearchSence",
                          "Game630DetailSence", "CommentSence"}) {
        EXPECT_TRUE(screens_.count(s)) << s << " was visited";
    }
}

}  // namespace
