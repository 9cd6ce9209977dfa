#pragma once

#include <memory>
#include <new>
#include <string>

#include "platform/event/event_dispatcher.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "platform/system/text_store.h"

// The skeleton every screen shares: the 480 x 800 layout rule, the text
// lookup, one touch and one key listener, the periodic hook, the back handler
// and the small animation members.
class Screen : public stage::Layer {
  public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 800;
    static constexpr int kBackKey = 6;

    // The screen's class name, as the script driver reports it.
    virtual const char* screenName() const = 0;
    // Run by the back key and the on-screen back button.
    virtual void keyback() = 0;

    // Scene factory body: a new scene holding one new screen, or no screen
    // when its build step fails.
    template <class T>
    static std::shared_ptr<stage::Scene> buildScene() {
        auto scene = stage::Scene::create();
        std::shared_ptr<T> screen(new (std::nothrow) T());
        if (screen && screen->init()) {
            scene->addChild(screen);
        }
        return scene;
    }

    // Base layer, then the random seed from the clock, the window size and the
    // text store, in that order. False only when the base layer fails.
    bool init() override;

  protected:
    // As init(), without seeding (the loading screen).
    bool initWithoutSeed();
    // A module's gate opens: init(), then its music once through and its
    // background. False only when the base layer fails.
    bool initGate(const std::string& music, const std::string& background);

    void readWindowAndTexts();
    void registerListeners();
    void schedulePeriodic(float interval);

    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch*, stage::Event*) {}
    virtual void onTouchEnded(stage::Touch*, stage::Event*) {}
    virtual void onTouchCancelled(stage::Touch*, stage::Event*) {}
    virtual void onKeyReleased(int code, stage::Event* event);
    virtual void periodic(float dt) { (void)dt; }

    // Layout rule.
    stage::Vec2 at(float xPercent, float yPercent) const;
    void applyScale(stage::Node* node, float k) const;
    void applyUniformScale(stage::Node* node, float k) const;
    stage::Sprite* addSprite(const std::string& picture, float xPercent, float yPercent, float k,
                             int z = 0, int tag = -1);
    // The full-screen picture at z -1; in a window wider than the design's
    // frame the picture also fills the sides, behind the frame.
    stage::Sprite* addBackground(const std::string& picture);
    // The window is wider than the design's frame: there are sides to fill.
    bool windowHasSides() const;
    // Behind the frame, at z -2: the picture evenly scaled to cover the window.
    void fillSidesWith(const std::string& picture);
    // A full-screen overlay (already added) made to cover the sides of a
    // window wider than the frame too, evenly scaled about its centre; in
    // other windows it keeps the layout rule's stretch.
    void coverWindow(stage::Node* overlay) const;
    stage::Label* addLabel(const std::string& text, const std::string& font, float fontSize,
                           float xPercent, float yPercent, float k, int z = 0);
    // True when the last touch began inside `node` (false for no node).
    bool hit(const stage::Node* node) const;
    // The text of a key of "strings.plist"; empty when the key is missing.
    std::string text(const std::string& key) const;

    // Animation members.
    void blink(stage::Node* node);
    void rotate(stage::Node* node, float seconds);
    void scaleBigToSmallRepeat(stage::Node* node);
    // A press pulse: scale by 1.2 in 0.05 s and back.
    void buttonScale(stage::Node* node);
    int range_random(int a, int b);
    void runAnimOnce(const char* prefix, int frames, float xPercent, float yPercent, float k,
                     float delay);
    stage::Sprite* runAnimRepeatForever(const char* prefix, int frames, float xPercent,
                                        float yPercent, float k, float delay);

    float W = 0;
    float H = 0;
    const stage::TextStore* texts_ = nullptr;
    stage::Vec2 touchPoint_;
    char nameBuffer_[256] = {};
};
