#include "anthology/game120_detail_sence.h"

#include "anthology/anthology_queries.h"
#include "anthology/poem_text.h"
#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/scroll_view.h"

using namespace stage;

namespace {

const char* const kPlayTypeKey = "game120_user_selected_play_type";
const char* const kSelectKey = "game120_user_selectitem";
const char* const kStoredLineBreak = "\\r\\n";

enum PlayType { kOnce = 0, kLoopOne = 1, kLoopAll = 2 };

ClipPlayer& clips() {
    return Platform::get().clips();
}
SettingsStore& settings() {
    return Platform::get().settings();
}

void fade(std::shared_ptr<Scene> scene) {
    Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
}

}  // namespace

int Game120DetailSence::id = 1;

std::shared_ptr<Scene> Game120DetailSence::createScene(int poem) {
    id = poem;
    return buildScene<Game120DetailSence>();
}

std::string Game120DetailSence::getShiMp3File(int poem) {
    std::string pad = poem <= 9 ? "00" : poem <= 99 ? "0" : "";
    return "game120_shi/shi_" + pad + int2str(poem) + ".mp3";
}

Game120DetailSence::~Game120DetailSence() {
    delete db_;
}

bool Game120DetailSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    db_ = new ResourcesDbSqliteManager();
    loadPoem();

    buildTexts();
    buildPoemPanel();
    buildIntroPanel();

    playType_ = settings().getIntegerForKey(kPlayTypeKey, 0);
    clipId_ = ClipPlayer::INVALID_AUDIO_ID;
    loop_ = false;
    volume_ = 1.0f;
    duration_ = ClipPlayer::TIME_UNKNOWN;
    follow_ = true;
    stopped_ = false;
    navigationLock_ = true;

    buildControls();
    playShi();

    registerListeners();
    schedulePeriodic(0.1f);
    return true;
}

void Game120DetailSence::loadPoem() {
    QueryResult rows = anthology::searchPoem(*db_, id);
    if (rows.empty()) {
        return;
    }
    ContentRow& row = rows.front();
    title_ = row["D_TITLE"];
    kind_ = row["D_KIND"];
    author_ = row["D_AUTHOR"];
    poem_ = row["D_SHI"];
    intro_ = row["D_INTROSHI"];
}

void Game120DetailSence::buildTexts() {
    addBackground("game120_detail_bg.png");
    Label* title = addLabel(title_, "Arial", readerTitleFontSize(title_), 50, 82, 0.5f);
    if (readerTitleWraps(title_)) {
        title->setDimensions(800, 150);
        title->setAlignment(TextHAlign::Center, TextVAlign::Top);
    }
    title->setTextColor(textColor_);
    addLabel(author_, "Arial", 50, 50, 75, 0.5f)->setTextColor(textColor_);
    formatInto(kindBuffer_, "(%s)", kind_.c_str());
    addLabel(kindBuffer_, "Arial", 30, 80, 75, 0.5f)->setTextColor(textColor_);
    Sprite* line = addSprite("game120_detail_line.png", 50, 33.5f, 1);
    line->setScale(W / kDesignWidth * 0.7f, H / kDesignHeight * 0.8f);
    line->setColor(textColor_);
}

namespace {

// A vertical panel at the lower-left corner `corner`, `view` and `content`
// in design units, shown from the top of its content.
ScrollView* addPanel(Node* parent, Vec2 corner, Size view, Size content, float sx, float sy,
                     std::shared_ptr<Label> label) {
    auto panel = ScrollView::create();
    panel->setDirection(ScrollView::Direction::Vertical);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(corner);
    panel->setContentSize(Size(view.width * sx, view.height * sy));
    panel->setSwallowTouches(false);
    panel->setTouchEnabled(true);
    panel->setInnerContainerSize(Size(content.width * sx, content.height * sy));
    label->setPosition(Vec2(content.width * sx / 2, content.height * sy / 2));
    panel->addToContainer(std::move(label));
    panel->setInnerContainerPosition(Vec2(0, (view.height - content.height) * sy));
    return parent->add(std::move(panel));
}

}  // namespace

void Game120DetailSence::buildPoemPanel() {
    std::string text = poem_;
    string_replace(text, kStoredLineBreak, "\n\n");
    auto label = Label::createWithSystemFont(text, "Arial", 50, Size(840, 4000), TextHAlign::Center,
                                             TextVAlign::Top);
    applyScale(label.get(), 0.5f);
    label->setTextColor(textColor_);
    addPanel(this, at(7.5f, 34.5f), Size(420, 270), Size(420, 2000), W / kDesignWidth,
             H / kDesignHeight, std::move(label));
}

void Game120DetailSence::buildIntroPanel() {
    std::string text = intro_;
    string_replace(text, kStoredLineBreak, "\n");
    auto label = Label::createWithSystemFont(text, "Arial", 35, Size(840, 6000), TextHAlign::Left,
                                             TextVAlign::Top);
    applyScale(label.get(), 0.5f);
    label->setTextColor(textColor_);
    addPanel(this, at(7.5f, 9), Size(420, 190), Size(420, 3000), W / kDesignWidth,
             H / kDesignHeight, std::move(label));
}

void Game120DetailSence::buildControls() {
    if (auto slider = Game120SliderEx::create()) {
        slider->setPosition(at(80, 3.8f));
        applyScale(slider.get(), 1);
        slider->addEventListener(
            [this](Slider* sender, Slider::EventType type) { onSliderEvent(sender, type); });
        slider_ = add(std::move(slider));
    }
    timeLabel_ = addLabel("", "Arial", 28, 74, 6.3f, 0.5f);
    timeLabel_->setTextColor(textColor_);
    backPicture_ = addSprite("game120_detail_btn_back.png", 8, 4.2f, 0.75f);
    prevPicture_ = addSprite("game120_detail_btn_prev.png", 23, 4.2f, 0.75f);
    playPicture_ = addSprite(pauseTexture_, 38, 4.2f, 0.75f);
    nextPicture_ = addSprite("game120_detail_btn_next.png", 53, 4.2f, 0.75f);
    setPicture_ = addSprite("game120_detail_btn_set.png", 94.5f, 6.7f, 1);
    setPicture_->setScale(W / kDesignWidth * 0.23f, H / kDesignHeight * 0.2f);
}

void Game120DetailSence::playShi() {
    if (clipId_ == ClipPlayer::INVALID_AUDIO_ID) {
        clipId_ = clips().play2d(getShiMp3File(id), loop_, volume_);
    }
    if (clipId_ != ClipPlayer::INVALID_AUDIO_ID) {
        stopped_ = false;
        // The callback is queued for the next frame; by then this screen may be gone.
        std::weak_ptr<Node> alive = shared_from_this();
        clips().setFinishCallback(clipId_, [this, alive](int finished, const std::string&) {
            if (alive.lock()) {
                onClipFinished(finished);
            }
        });
    }
}

void Game120DetailSence::pauseShi() {
    if (clipId_ != ClipPlayer::INVALID_AUDIO_ID) {
        clips().pause(clipId_);
    }
}

void Game120DetailSence::resumeShi() {
    if (clipId_ != ClipPlayer::INVALID_AUDIO_ID) {
        clips().resume(clipId_);
    }
}

void Game120DetailSence::stopShi() {
    if (clipId_ != ClipPlayer::INVALID_AUDIO_ID) {
        stopped_ = true;
        clips().stop(clipId_);
        clipId_ = ClipPlayer::INVALID_AUDIO_ID;
    }
}

void Game120DetailSence::periodic(float) {
    if (clipId_ == ClipPlayer::INVALID_AUDIO_ID) {
        return;
    }
    if (duration_ == ClipPlayer::TIME_UNKNOWN) {
        duration_ = clips().getDuration(clipId_);
        if (duration_ == ClipPlayer::TIME_UNKNOWN) {
            return;
        }
    }
    float current = clips().getCurrentTime(clipId_);
    if (follow_) {
        if (slider_) {
            slider_->setRatio(current / duration_);
        }
        updateTimeLabel(current, duration_);
    }
}

void Game120DetailSence::updateTimeLabel(float current, float total) {
    timeLabel_->setString(timeLine(current, total));
}

void Game120DetailSence::onSliderEvent(Slider* sender, Slider::EventType type) {
    switch (type) {
        case Slider::EventType::SlideBallDown:
        case Slider::EventType::PercentChanged:
            follow_ = false;
            break;
        case Slider::EventType::SlideBallUp:
            if (clipId_ != ClipPlayer::INVALID_AUDIO_ID && duration_ != ClipPlayer::TIME_UNKNOWN) {
                float p = float(sender->getPercent()) / 100;
                p = p < 0 ? 0 : p > 1 ? 1 : p;
                clips().setCurrentTime(clipId_, duration_ * p);
            }
            follow_ = true;
            break;
        case Slider::EventType::SlideBallCancel:
            follow_ = true;
            break;
    }
}

void Game120DetailSence::onClipFinished(int clipId) {
    // Only the clip this screen still plays; a stopped one never counts.
    if (clipId != clipId_) {
        return;
    }
    stopped_ = true;
    clipId_ = ClipPlayer::INVALID_AUDIO_ID;
    playPicture_->setTexture(playTexture_);
    if (slider_) {
        slider_->setRatio(0);
    }
    updateTimeLabel(0, duration_);
    switch (playType_) {
        case kLoopOne:
            fade(createScene(id));
            break;
        case kLoopAll:
            changeToNextSence();
            break;
        default:
            break;
    }
}

QueryResult Game120DetailSence::searchFromDb(int kindId, const std::string& author,
                                             const std::string& title, const std::string& verse) {
    return anthology::searchPoems(*db_, kindId, author, title, verse);
}

void Game120DetailSence::changeToNextSence() {
    changeToSence(+1);
}

void Game120DetailSence::changeToPrevSence() {
    changeToSence(-1);
}

void Game120DetailSence::changeToSence(int step) {
    auto& store = settings();
    QueryResult rows = searchFromDb(store.getIntegerForKey("game120_user_typeid", 0),
                                    store.getStringForKey("game120_user_authorname"),
                                    store.getStringForKey("game120_user_titlename"),
                                    store.getStringForKey("game120_user_contentname"));
    const int n = int(rows.size());
    if (n == 0) {
        return;
    }
    const int d = store.getIntegerForKey(kSelectKey, 1);
    int target;
    if (step > 0) {
        target = n < d + 1 ? 1 : d + 1;
    } else {
        // A stored position past the end (the result shrank) also goes to the last.
        target = d - 1 < 1 || d - 1 > n ? n : d - 1;
    }
    store.setIntegerForKey(kSelectKey, target);
    fade(createScene(str2int(rows[target - 1]["D_ID"])));
}

bool Game120DetailSence::hit(const Node* node) const {
    return node->getBoundingBox().containsPoint(touchPoint_);
}

void Game120DetailSence::togglePlay() {
    GameUtil::playButtonEffect();
    if (stopped_) {
        playShi();
        playPicture_->setTexture(pauseTexture_);
    } else if (clipId_ != ClipPlayer::INVALID_AUDIO_ID) {
        switch (clips().getState(clipId_)) {
            case ClipState::Playing:
                pauseShi();
                playPicture_->setTexture(playTexture_);
                break;
            case ClipState::Paused:
                resumeShi();
                playPicture_->setTexture(pauseTexture_);
                break;
            default:
                break;
        }
    }
}

bool Game120DetailSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (hit(backPicture_)) {
        if (navigationLock_) {
            navigationLock_ = false;
            keyback();
        }
    } else if (hit(playPicture_)) {
        togglePlay();
    } else if (hit(nextPicture_)) {
        if (navigationLock_) {
            navigationLock_ = false;
            GameUtil::playButtonEffectIfSoundOpen();
            stopShi();
            changeToNextSence();
        }
    } else if (hit(prevPicture_)) {
        if (navigationLock_) {
            navigationLock_ = false;
            GameUtil::playButtonEffectIfSoundOpen();
            stopShi();
            changeToPrevSence();
        }
    } else if (hit(setPicture_)) {
        GameUtil::playButtonEffectIfSoundOpen();
        stopShi();
        fade(sceneFor(Route::Game120PlaySet, id));
    }
    return true;
}

void Game120DetailSence::keyback() {
    GameUtil::playButtonEffect();
    stopShi();
    fade(sceneFor(Route::Game120Search));
}
