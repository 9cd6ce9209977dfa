/*
 * Runs the playing side of a poem reader: it lays out titles, texts and the control bar, then
 * turns touches and clip endings into playback or a change of scene. Touches arrive in
 * onTouchBegan(), which either drives recitation_ or leaves for another scene; periodic() passes
 * the clip's position on to the poem area so the recited line can be followed. When a clip ends,
 * recitation_ calls back into onRecitationEnded(), which records the hearing and applies the
 * stored play mode. The texts must be built and resetPlayback() called before addControls(), since
 * the controls use the poem area and textColor_.
 */
#include "reader/poem_reader_sence.h"

#include "app/game_util.h"
#include "app/return_route.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"
#include "reader/line_times.h"
#include "reader/poem_text.h"
#include "reader/reader_pinyin.h"
#include "reader/result_walk.h"
#include "reader/text_panel.h"
#include "record/favourite_button.h"
#include "record/the_record.h"

using namespace stage;

namespace {

// The numbers are what the settings hold under playTypeKey, so renumbering them would change the
// meaning of modes already stored.
enum PlayType { kOnce = 0, kLoopOne = 1, kLoopAll = 2 };

// With the prefix "game120_", the suffix "detail_btn_play.png" gives
// "game120_detail_btn_play.png".
std::string named(const ReaderCollection& c, const char* suffix) {
    return std::string(c.prefix) + suffix;
}

}  // namespace

// Only a reference to the collection is kept, so it must outlive the screen; the two global reader
// collections do.
PoemReaderSence::PoemReaderSence(const ReaderCollection& collection)
    : collection_(collection),
      recitation_(named(collection, "detail_btn_play.png"),
                  named(collection, "detail_btn_pause.png")) {}

Label* PoemReaderSence::addTitle(const std::string& title, float xPercent, float yPercent) {
    Label* label = addLabel(title, "Arial", readerTitleFontSize(title), xPercent, yPercent, 0.5f);
    if (readerTitleWraps(title)) {
        label->setDimensions(800, 150);
        label->setAlignment(TextHAlign::Center, TextVAlign::Top);
    }
    // The colour is read once, when a label is made. A reader that wants another textColor_ has to
    // set it before it adds its texts and controls.
    label->setTextColor(textColor_);
    return label;
}

std::shared_ptr<Label> PoemReaderSence::makeAreaLabel(const std::string& text, float fontSize,
                                                      Size box, TextHAlign align) const {
    auto label = Label::createWithSystemFont(text, "Arial", fontSize, box, align, TextVAlign::Top);
    applyScale(label.get(), 0.5f);
    label->setTextColor(textColor_);
    return label;
}

PoemArea& PoemReaderSence::addPoemArea(std::vector<std::string> lines, Vec2 lowerLeft, Size view,
                                       Size content, float fontSize, Size box) {
    // The label starts empty because the lines are handed over separately. The two ratios turn
    // design units into window units.
    poemArea_.build(this, lowerLeft, view, content, W / kDesignWidth, H / kDesignHeight,
                    makeAreaLabel("", fontSize, box, TextHAlign::Center), std::move(lines));
    return poemArea_;
}

ScrollView* PoemReaderSence::addCommentaryArea(const std::string& text, Vec2 lowerLeft, Size view,
                                               Size content, float fontSize, Size box,
                                               Label** label) {
    auto made = makeAreaLabel(text, fontSize, box, TextHAlign::Left);
    // The plain pointer is taken before std::move empties `made`; it is still needed to fit the
    // area and to fill `label`.
    Label* shown = made.get();
    ScrollView* area = addTextPanel(this, lowerLeft, view, content, W / kDesignWidth,
                                    H / kDesignHeight, std::move(made));
    fitTextPanelToText(area, shown);
    if (label) {
        *label = shown;
    }
    return area;
}

void PoemReaderSence::resetPlayback() {
    // With no stored mode the default 0 applies, which is kOnce.
    playType_ = Platform::get().settings().getIntegerForKey(collection_.playTypeKey, 0);
    navigationArmed_ = true;
}

void PoemReaderSence::addControls() {
    ProgressSlider* slider = nullptr;
    // The slider may be null when it cannot be built. The recitation then runs with the time line
    // alone, as Recitation tests its slider before each use.
    if (auto made = collection_.createSlider()) {
        const auto& p = collection_.slider;
        made->setPosition(at(p.x, p.y));
        made->setScale(W / kDesignWidth * p.scaleX, H / kDesignHeight * p.scaleY);
        made->addEventListener([this](Slider* sender, Slider::EventType type) {
            recitation_.onSliderEvent(sender, type);
        });
        slider = add(std::move(made));
    }
    const auto& t = collection_.timeLabel;
    timeLabel_ = addLabel("", "Arial", collection_.timeFontSize, t.x, t.y, t.scaleX);
    timeLabel_->setTextColor(textColor_);
    // The two tests on playPauseFirst are opposites, so the play picture is added exactly once,
    // and in both cases before attach() below takes its pointer.
    if (collection_.playPauseFirst) {
        playPicture_ = addBarPicture("detail_btn_pause.png", collection_.playPause);
    }
    backPicture_ = addBarPicture("detail_btn_back.png", collection_.back);
    prevPicture_ = addBarPicture("detail_btn_prev.png", collection_.previous);
    if (!collection_.playPauseFirst) {
        playPicture_ = addBarPicture("detail_btn_pause.png", collection_.playPause);
    }
    nextPicture_ = addBarPicture("detail_btn_next.png", collection_.next);
    setPicture_ = addBarPicture("detail_btn_set.png", collection_.settings);

    // Recitation changes these widgets through plain pointers, so all of them must exist by now,
    // and attach() has to come before the clip is started or ticked.
    recitation_.attach(this, playPicture_, slider, timeLabel_);
    recitation_.setEndHandler([this] { onRecitationEnded(); });
    poemArea_.setLineStarts(recitedLineStarts(recitationFile()));

    // Above the title, clear of both readers' texts.
    auto favourite = makeFavouriteButton({recordCollection(), poemNumber()});
    favourite->setPosition(at(90, 93.5f));
    applyScale(favourite.get(), 0.8f);
    add(std::move(favourite), 2);
    addPinyinToggle();
}

// Top left, across from the favourite; only over a poem the collection spells.
void PoemReaderSence::addPinyinToggle() {
    const PoemRef poem{recordCollection(), poemNumber()};
    // This accessor lives only as long as the function; the syllables are read here once and then
    // held by the poem area.
    ResourcesDbSqliteManager db;
    poemArea_.setPinyin(reader_pinyin::lineSyllables(db, poem));
    // Without syllables there is nothing to toggle, so no button is added.
    if (!poemArea_.hasPinyin()) {
        return;
    }
    poemArea_.showPinyin(reader_pinyin::isOn(poem));
    auto picture = [](bool on) { return on ? "btn_pinyin_on.png" : "btn_pinyin.png"; };
    auto button = Button::create(picture(poemArea_.pinyinShown()));
    button->setTouchEnabled(true);
    // The listener is stored in the button itself. Capturing the shared pointer there would make
    // the button own itself and never be freed, so a plain pointer is used.
    Button* self = button.get();
    button->addClickEventListener([this, self, poem, picture](Widget*) {
        GameUtil::playButtonEffect();
        // The new state is derived from what the area shows now, not from a copy in the listener,
        // so picture, text and stored choice change together.
        const bool on = !poemArea_.pinyinShown();
        poemArea_.showPinyin(on);
        reader_pinyin::setOn(poem, on);
        self->loadTextures(picture(on), "", "");
    });
    button->setPosition(at(12, 93.5f));
    applyScale(button.get(), 0.8f);
    add(std::move(button), 2);
}

Sprite* PoemReaderSence::addBarPicture(const char* suffix, const ReaderCollection::Place& place) {
    Sprite* picture = addSprite(named(collection_, suffix), place.x, place.y, 1);
    // The place's factor is multiplied by the window's ratio to the design size: in a window 1.5
    // times the design width, a scaleX of 0.23 becomes 0.345. Width and height scale separately,
    // so pictures may stretch.
    picture->setScale(W / kDesignWidth * place.scaleX, H / kDesignHeight * place.scaleY);
    picture->setTouchTarget(true);
    return picture;
}

void PoemReaderSence::periodic(float) {
    recitation_.tick();
    // Without a clip position() is -1, a value no running clip reports, and the area is told so on
    // every call.
    poemArea_.follow(recitation_.position());
}

void PoemReaderSence::updateTimeLabel(float current, float total) {
    recitation_.updateTimeLabel(current, total);
}

// Reached only when a clip runs to its end: stop() forgets the clip's id first, so a recitation
// cut short records nothing. In kLoopOne mode each full pass is recorded again.
void PoemReaderSence::onRecitationEnded() {
    const Collection collection = recordCollection();
    recordEvent({collection, poemNumber()}, collection, EventKind::Heard);
    switch (playType_) {
        case kLoopOne:
            // Again in place: the learner's place in the texts stays.
            recitation_.replay(recitationFile());
            break;
        case kLoopAll:
            changeToNextSence();
            break;
        // kOnce ends here, as does any stored number outside the enum: the reader simply stays on
        // its poem.
        default:
            break;
    }
}

void PoemReaderSence::changeToNextSence() {
    stepThroughSearch(+1);
}

void PoemReaderSence::changeToPrevSence() {
    stepThroughSearch(-1);
}

void PoemReaderSence::stepThroughSearch(int step) {
    // The search is run anew for each step, so the step follows the stored criteria and position
    // and not a list kept by this screen.
    std::optional<int> poem = stepThroughResult(storedResult(), collection_.positionKey, step);
    if (!poem) {
        return;
    }
    // Does nothing when the caller has stopped the clip already or it ended by itself; it matters
    // when the step is called directly.
    recitation_.stop();
    fadeTo(sceneFor(collection_.reader, *poem));
}

// The first caller gets true and later ones false, so a second tap on back, previous or next while
// the scene fades cannot start another change. resetPlayback() arms it again.
bool PoemReaderSence::disarm() {
    bool wasArmed = navigationArmed_;
    navigationArmed_ = false;
    return wasArmed;
}

void PoemReaderSence::playStepEffect() {
    if (collection_.stepEffectNeedsSound) {
        GameUtil::playButtonEffectIfSoundOpen();
    } else {
        GameUtil::playButtonEffect();
    }
}

bool PoemReaderSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    // The tests form one chain, so a touch triggers one picture at most. Play/pause does not take
    // the navigation lock, because it may be used any number of times.
    if (hit(backPicture_)) {
        if (disarm()) {
            keyback();
        }
    } else if (hit(playPicture_)) {
        recitation_.togglePlayPause(recitationFile());
    } else if (hit(nextPicture_)) {
        if (disarm()) {
            playStepEffect();
            recitation_.stop();
            changeToNextSence();
        }
    } else if (hit(prevPicture_)) {
        if (disarm()) {
            playStepEffect();
            recitation_.stop();
            changeToPrevSence();
        }
    } else if (hit(setPicture_)) {
        GameUtil::playButtonEffectIfSoundOpen();
        recitation_.stop();
        fadeTo(sceneFor(collection_.playSet, poemNumber()));
    }
    return true;
}

void PoemReaderSence::keyback() {
    GameUtil::playButtonEffect();
    // The clip is stopped before either way out, so it does not sound on into the next scene. The
    // search is the fallback when no return route takes over.
    recitation_.stop();
    if (return_route::goBack(collection_.reader)) {
        return;
    }
    fadeTo(sceneFor(collection_.search));
}

void PoemReaderSence::fadeTo(std::shared_ptr<Scene> scene) {
    Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
}
