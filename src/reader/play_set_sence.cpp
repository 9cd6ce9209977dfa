/*
 * Offers three play modes as radio buttons and stores the picked one on confirmation. init reads
 * the stored mode, builds the buttons and selects the matching one; confirm, cancel and the back
 * key then all leave through goBack, which asks the subclass for the reader scene. Only confirm
 * writes the setting, so the other ways out leave the stored mode as it was.
 */
#include "reader/play_set_sence.h"

#include "app/game_util.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"

using namespace stage;

namespace {
// Has to match the number of addRadio calls in init, since it bounds both the mode read and the
// mode stored.
constexpr int kModes = 3;
}

std::string PlaySetSence::named(const char* suffix) const {
    // `names_` is a reference, so the Names given to the constructor has to outlive the screen.
    return std::string(names_.prefix) + suffix;
}

bool PlaySetSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();

    addBackground(named("playset_bg.png"));
    addSprite(named("playset_title.png"), 50, 70, 0.5f);
    addButton("playset_btn_cancel.png", 27, kCancel);
    addButton("playset_btn_ok.png", 73, kConfirm);

    playType_ = Platform::get().settings().getIntegerForKey(names_.playTypeKey, 0);
    // The file may hold anything: a mode the screen does not offer shows as "once".
    if (playType_ < 0 || playType_ >= kModes) {
        playType_ = 0;
    }

    radioGroup_ = add(RadioButtonGroup::create());
    addRadio(0, "playset_once", 54);
    addRadio(1, "playset_circle_one", 44);
    addRadio(2, "playset_circle_all", 34);
    // Selected only once the three radios are in the group, because the index refers to buttons
    // already added.
    radioGroup_->setSelectedButton(playType_);

    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void PlaySetSence::addButton(const char* suffix, float xPercent, int tag) {
    auto button = Button::create(named(suffix));
    button->setPosition(at(xPercent, 10));
    applyScale(button.get(), 0.75f);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    add(std::move(button), 0, tag);
}

void PlaySetSence::addRadio(int mode, const char* textSuffix, float yPercent) {
    auto radio = RadioButton::create(named("playset_radio_off.png"), named("playset_radio_on.png"));
    // The radio ends at 28 percent of the width and its caption starts at 31, so the gap between
    // them stays the same whatever the caption's length.
    radio->setAnchorPoint(Vec2(1, 0.5f));
    radio->setPosition(at(28, yPercent));
    applyUniformScale(radio.get(), radioScale_);
    radio->setTouchEnabled(true);
    // Added in mode order: a button's index in the group is its play mode.
    radioGroup_->addRadioButton(add(std::move(radio), 0, mode));

    Label* caption = addLabel(text(named(textSuffix)), "Arial", 60, 31, yPercent, 0.5f);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setTextColor(Color3B::black());
}

void PlaySetSence::onButtonClicked(Widget* sender, Widget::TouchEventType type) {
    // The other phases of a touch arrive here too; acting on the end alone makes one tap count
    // once.
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    switch (sender->getTag()) {
        case kConfirm: {
            // An index outside 0 to 2, such as -1, is stored as 0, the "once" mode.
            const int chosen = radioGroup_->getSelectedButtonIndex();
            Platform::get().settings().setIntegerForKey(
                names_.playTypeKey, chosen >= 0 && chosen < kModes ? chosen : 0);
            GameUtil::playButtonEffect();
            goBack();
            break;
        }
        case kCancel:
            GameUtil::playButtonEffect();
            goBack();
            break;
        default:
            break;
    }
}

void PlaySetSence::keyback() {
    GameUtil::playButtonEffect();
    goBack();
}

void PlaySetSence::goBack() {
    // With a null scene this screen stays up, though the sound has been played and, after confirm,
    // the mode is already stored.
    if (auto scene = readerScene(poemId())) {
        Platform::get().director().replaceScene(scene, TransitionKind::Fade, 1.0f);
    }
}
