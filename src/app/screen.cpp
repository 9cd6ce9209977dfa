/*
 * Gives the screens their common ground: set-up, event forwarding, placement in percent of the
 * window, scaling from the design size, and small animations. An init must succeed first, since it
 * reads W, H and the texts that at, applyScale and text work from. The add helpers build a node,
 * place and scale it, and hand it to the scene graph, returning a plain pointer. Windows wider
 * than W get an extra, enlarged copy of the background behind the normal one.
 */
#include "app/screen.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_util.h"
#include "platform/action/animate.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/base/wall_clock.h"
#include "platform/platform.h"

using namespace stage;

bool Screen::initWithoutSeed() {
    if (!Layer::init()) {
        return false;
    }
    readWindowAndTexts();
    return true;
}

bool Screen::init() {
    if (!Layer::init()) {
        return false;
    }
    // The generator is shared by the whole process, so each init restarts the sequence that
    // range_random draws from; initWithoutSeed leaves it running.
    std::srand(unsigned(wallClockSeconds()));
    readWindowAndTexts();
    return true;
}

void Screen::readWindowAndTexts() {
    Size win = Platform::get().director().getWinSize();
    W = win.width;
    H = win.height;
    texts_ = &Platform::get().texts();
}

// The lambdas call the handlers through this, so an override in a derived screen receives the
// event.
void Screen::registerListeners() {
    TouchListener touch;
    touch.onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch.onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch.onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touch.onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    auto& events = Platform::get().events();
    events.addTouchListener(std::move(touch), this);
    KeyListener key;
    key.onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    events.addKeyListener(std::move(key), this);
}

void Screen::schedulePeriodic(float interval) {
    schedule([this](float dt) { periodic(dt); }, interval, "periodic");
}

bool Screen::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = touch->getLocation();
    return true;
}

void Screen::onKeyReleased(int code, Event*) {
    if (code == kBackKey) {
        keyback();
    }
}

Vec2 Screen::at(float xPercent, float yPercent) const {
    // Multiplying first keeps whole percents exact (480 / 100 is not a float).
    return Vec2(W * xPercent / 100, H * yPercent / 100);
}

void Screen::applyScale(Node* node, float k) const {
    // Each axis has its own factor, so a picture stretches with the window: at 1.5 times the
    // design's width and twice its height, k = 2 gives 3 and 4.
    node->setScale(W / kDesignWidth * k, H / kDesignHeight * k);
}

void Screen::applyUniformScale(Node* node, float k) const {
    // The width's factor serves both axes, which keeps the node's proportions where applyScale
    // would stretch them.
    node->setScale(W / kDesignWidth * k);
}

Sprite* Screen::addSprite(const std::string& picture, float xPercent, float yPercent, float k,
                          int z, int tag) {
    auto s = Sprite::create(picture);
    s->setPosition(at(xPercent, yPercent));
    applyScale(s.get(), k);
    return add(std::move(s), z, tag);
}

bool Screen::initGate(const std::string& music, const std::string& background) {
    // The qualified call runs this class's own init, so a derived init can call initGate without
    // being entered again.
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic(music, false);
    addBackground(background);
    return true;
}

Sprite* Screen::addBackground(const std::string& picture) {
    fillSidesWith(picture);
    return addSprite(picture, 50, 50, 1, -1);
}

bool Screen::windowHasSides() const {
    // Widths alone are compared; a window that is only taller than the area has no sides to fill.
    return Platform::get().director().getWindowSize().width > W;
}

void Screen::fillSidesWith(const std::string& picture) {
    if (windowHasSides()) {
        // It is added first because coverWindow reads the parent's scale; z -2 keeps it behind the
        // background at -1.
        coverWindow(addSprite(picture, 50, 50, 1, -2));
    }
}

void Screen::coverWindow(Node* overlay) const {
    if (!windowHasSides()) {
        return;
    }
    Size window = Platform::get().director().getWindowSize();
    Size own = overlay->getContentSize();
    // An overlay without a size would make the divisions below meaningless, so it keeps the scale
    // it has.
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    // The larger ratio leaves no gap and lets the other axis overflow: a 500 x 800 picture in a
    // 1000 x 800 window gives 2 and 1, so it is drawn at 1000 x 1600.
    float cover = std::max(window.width / own.width, window.height / own.height);
    Node* parent = overlay->getParent();
    float parentScale = parent ? parent->worldScale().x : 1;
    // The parent's scale multiplies the node's own, so it is divided out: cover 2 under a parent
    // at 2 needs only 1.
    overlay->setScale(cover / parentScale);
}

Label* Screen::addLabel(const std::string& textValue, const std::string& font, float fontSize,
                        float xPercent, float yPercent, float k, int z) {
    // A font name containing either extension, in lower case, is loaded as a file; a name such as
    // "Arial" goes to the system fonts.
    bool file = font.find(".ttf") != std::string::npos || font.find(".ttc") != std::string::npos;
    auto l = file ? Label::createWithTTF(textValue, font, fontSize)
                  : Label::createWithSystemFont(textValue, font, fontSize);
    l->setPosition(at(xPercent, yPercent));
    applyScale(l.get(), k);
    return add(std::move(l), z);
}

bool Screen::hit(const Node* node) const {
    // Tests the point onTouchBegan stored, so in an end handler it tells where the finger came
    // down unless the screen has updated touchPoint_. A null node is never hit.
    return node && node->getBoundingBox().containsPoint(touchPoint_);
}

std::string Screen::text(const std::string& key) const {
    return texts_ ? texts_->valueForKey(key) : std::string();
}

void Screen::blink(Node* node) {
    node->runAction(RepeatForever::create(Blink::create(1, 2)));
}

void Screen::rotate(Node* node, float seconds) {
    // Half a turn takes `seconds`, so a full one takes twice that.
    node->runAction(RepeatForever::create(RotateBy::create(seconds, 180)));
}

void Screen::scaleBigToSmallRepeat(Node* node) {
    // ScaleBy multiplies the scale the node already has and its reverse divides it again, so each
    // round ends at the size applyScale gave.
    auto up = ScaleBy::create(0.6f, 1.1f);
    auto down = up->reverse();
    node->runAction(RepeatForever::create(Sequence::create(up, down)));
}

void Screen::buttonScale(Node* node) {
    auto up = ScaleBy::create(0.05f, 1.2f);
    node->runAction(Sequence::create(up, up->reverse()));
}

int Screen::range_random(int a, int b) {
    // Both ends are included: for 3 and 5 the remainder is 0 to 2, giving 3 to 5. b must not be
    // less than a, since b = a - 1 would divide by zero.
    return a + std::rand() % (b - a + 1);
}

namespace {
Animation framesOf(char* buffer, size_t size, const char* prefix, int frames, float delay) {
    Animation anim;
    anim.delayPerUnit = delay;
    for (int i = 1; i <= frames; ++i) {
        // The caller's buffer is overwritten for each frame, and a name too long for it is cut
        // off, not written past its end.
        std::snprintf(buffer, size, "%s%d%s", prefix, i, ".png");
        anim.addSpriteFrameWithFile(buffer);
    }
    return anim;
}
}  // namespace

void Screen::runAnimOnce(const char* prefix, int frames, float xPercent, float yPercent, float k,
                         float delay) {
    // The sprite is created with frame 1 so that it has a picture, and a size, before the
    // animation runs.
    std::snprintf(nameBuffer_, sizeof nameBuffer_, "%s%d%s", prefix, 1, ".png");
    Sprite* s = addSprite(nameBuffer_, xPercent, yPercent, k, 3);
    Animation anim = framesOf(nameBuffer_, sizeof nameBuffer_, prefix, frames, delay);
    // Going back to frame 1 would be pointless here, as the sprite removes itself right after the
    // last frame; that is also why no pointer is returned.
    anim.restoreOriginalFrame = false;
    s->runAction(Sequence::create(Animate::create(std::move(anim)), RemoveSelf::create()));
}

Sprite* Screen::runAnimRepeatForever(const char* prefix, int frames, float xPercent, float yPercent,
                                     float k, float delay) {
    std::snprintf(nameBuffer_, sizeof nameBuffer_, "%s%d%s", prefix, 1, ".png");
    Sprite* s = addSprite(nameBuffer_, xPercent, yPercent, k, 3);
    Animation anim = framesOf(nameBuffer_, sizeof nameBuffer_, prefix, frames, delay);
    anim.restoreOriginalFrame = true;
    s->runAction(RepeatForever::create(Animate::create(std::move(anim))));
    // The loop has no end of its own, so the caller gets the sprite to stop or remove it.
    return s;
}
