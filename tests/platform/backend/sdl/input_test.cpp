// SDL events as the app sees them: the mouse as one finger, the back keys,
// typing into the focused edit box, and the window's life cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_test_support.h"

using namespace stage;
using sdl::LoopSignal;

namespace {

// Feeds hand-made SDL events through sdl::translateEvent and checks what comes out: touches and
// key codes, calls on a text box, and the returned LoopSignal. Listeners on a running scene and
// the fake box write each call down as a string, so a test compares a whole sequence, order
// included. One InputState lives as long as the fixture and is passed with each event, so later
// events are read in the light of earlier ones.
struct FakeBox : TextInputClient {
    std::vector<std::string> log;
    void attachWithIME() override {}
    void detachWithIME() override {}
    void insertText(const std::string& t) override { log.push_back("insert:" + t); }
    void deleteBackward() override { log.push_back("delete"); }
    void setCompositionText(const std::string& t) override { log.push_back("compose:" + t); }
};

// SDL_Event is a union, so the coordinates must go into the member that fits the type. The motion
// event's own button state stays zero; whether a button is held has to be known from the events
// fed before.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Window events share one type, SDL_WINDOWEVENT; what happened is in the inner event field.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

class InputTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        scene_ = Scene::create();
        platform().director().runWithScene(scene_);
        TouchListener t;
        t.onTouchBegan = [this](Touch* touch, Event*) {
            touches.push_back("began " + where(touch));
            return true;
        };
        t.onTouchMoved = [this](Touch* touch, Event*) {
            touches.push_back("moved " + where(touch));
        };
        t.onTouchEnded = [this](Touch* touch, Event*) {
            touches.push_back("ended " + where(touch));
        };
        t.onTouchCancelled = [this](Touch*, Event*) { touches.push_back("cancelled"); };
        platform().events().addTouchListener(t, scene_.get());
        KeyListener k;
        k.onKeyPressed = [this](int code, Event*) {
            keys.push_back("down " + std::to_string(code));
        };
        k.onKeyReleased = [this](int code, Event*) {
            keys.push_back("up " + std::to_string(code));
        };
        platform().events().addKeyListener(k, scene_.get());
    }
    void TearDown() override {
        // Focus is dropped before the base class's teardown, so no pointer to a test's own box is
        // still set while that runs.
        platform().textInput().setFocused(nullptr);
        SdlTest::TearDown();
    }
    // Cut to whole numbers so that the expected strings need no float formatting.
    static std::string where(Touch* t) {
        return std::to_string(int(t->getLocation().x)) + "," +
               std::to_string(int(t->getLocation().y));
    }
    // `points` is the window's size in the units of the mouse coordinates. It differs from the
    // scene's size when the desktop shows the window scaled.
    LoopSignal feed(const SDL_Event& e, Size points = Size(kWidth, kHeight)) {
        return sdl::translateEvent(e, platform(), state, points);
    }

    std::shared_ptr<Scene> scene_;
    sdl::InputState state;
    std::vector<std::string> touches;
    std::vector<std::string> keys;
};

TEST_F(InputTest, MouseIsATouchWithTheOriginAtTheBottomLeft) {
    feed(mouse(SDL_MOUSEMOTION, 5, 5));  // no button held: nothing
    // SDL counts y down from the top and the scene counts up from the bottom, so with a height of
    // 300, y = 100 becomes 200, 110 becomes 190 and 120 becomes 180.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 20, 100));
    feed(mouse(SDL_MOUSEMOTION, 30, 110));
    feed(mouse(SDL_MOUSEBUTTONUP, 40, 120));
    // The button is up again, so this motion must add no fourth entry.
    feed(mouse(SDL_MOUSEMOTION, 50, 50));
    EXPECT_EQ(touches, (std::vector<std::string>{"began 20,200", "moved 30,190", "ended 40,180"}));
}

TEST_F(InputTest, MousePointsAreScaledToTheScene) {
    // A window shown at half size on the desktop still maps to the whole scene.
    Size half(kWidth / 2.0f, kHeight / 2.0f);
    // The window measures 100 x 150 here and the scene 200 x 300: x = 50 doubles to 100, and the
    // top edge y = 0 becomes 300.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 50, 0), half);
    feed(mouse(SDL_MOUSEBUTTONUP, 100, 150), half);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 100,300", "ended 200,0"}));
}

TEST_F(InputTest, MousePointsAreMovedIntoTheSceneFrame) {
    // The frame's left edge is taken off x: 70 - 50 = 20 and 10 - 50 = -40. A point beside the
    // frame is not clamped, and the touch still gets its end.
    platform().director().setSceneFrame(Rect(50, 0, 100, kHeight));
    feed(mouse(SDL_MOUSEBUTTONDOWN, 70, 100));
    feed(mouse(SDL_MOUSEBUTTONUP, 10, 100));  // left of the frame
    EXPECT_EQ(touches, (std::vector<std::string>{"began 20,200", "ended -40,200"}));
}

TEST_F(InputTest, OtherButtonsAreNoTouch) {
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    // The helper fills in the left button, so it is replaced here.
    right.button.button = SDL_BUTTON_RIGHT;
    feed(right);
    EXPECT_TRUE(touches.empty());
}

TEST_F(InputTest, BackKeysSendCodeSixOnlyWithoutAFocusedBox) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_BACKSPACE}) {
        // Emptied for each key, or the second key's list would still hold the first one's entries.
        keys.clear();
        feed(key(SDL_KEYDOWN, code));
        feed(key(SDL_KEYDOWN, code, true));  // auto-repeat is not a second press
        feed(key(SDL_KEYUP, code));
        EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"})) << SDL_GetKeyName(code);
    }
    keys.clear();
    feed(key(SDL_KEYDOWN, SDLK_a));
    feed(key(SDL_KEYUP, SDLK_a));
    EXPECT_TRUE(keys.empty());
}

TEST_F(InputTest, FocusedBoxGetsBackspaceTypedAndComposedText) {
    FakeBox box;
    platform().textInput().setFocused(&box);
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    // Unlike a back key, a held backspace in a box deletes again on each repeat, hence two deletes
    // in the log.
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    feed(key(SDL_KEYUP, SDLK_BACKSPACE));
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "li", sizeof editing.edit.text);
    feed(editing);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "李白", sizeof typed.text.text);
    feed(typed);
    EXPECT_EQ(box.log, (std::vector<std::string>{"delete", "delete", "compose:li", "insert:李白"}));
    // The box used up the backspace, so neither its press nor its release reached the listeners as
    // code 6.
    EXPECT_TRUE(keys.empty());
    // Escape still leaves the screen.
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));
}

TEST_F(InputTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
    // A finger is down when the window goes away; it must be cancelled, since its release may
    // never arrive.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_MINIMIZED)), LoopSignal::Background);
    // A repeated event gives no second signal, and the touch list below shows no second cancel
    // either.
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_MINIMIZED)), LoopSignal::None);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 20,280", "cancelled"}));
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_RESTORED)), LoopSignal::Foreground);
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_RESTORED)), LoopSignal::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed(quit), LoopSignal::Quit);
}
