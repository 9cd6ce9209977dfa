/*
 * Shows one trainer poem as six rows of characters under their pinyin, plays the rows' recordings
 * and reports to the learning record what was heard and recited. createScene puts the poem's
 * number in the static id, from which init and the key builders work. init goes from textures to
 * board, rows, buttons and playback, each step using nodes made before it. Touches and ticks go to
 * playback_, which calls back to light a row or leave the screen. Another poem means a whole new
 * scene, and leaving_ shuts the old one to further touches.
 */
#include "recite/game_sence51.h"

#include <algorithm>

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "app/text_fit.h"
#include "data/game_counts.h"
#include "data/text_helpers.h"
#include "platform/media/texture_cache.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/scroll_view.h"
#include "reader/syllable_fit.h"
#include "recite/poem_rows.h"
#include "record/favourite_button.h"
#include "record/the_record.h"

using namespace stage;

// Shared by all screens of this class. changeToPoem moves it on while the old screen still exists,
// so events are recorded under the member recordPoem_, which stays with the poem this screen was
// built for.
int GameSence51::id = 1;

namespace {

// Rows 1 to 6: the part of the keys and recording names after the poem number.
const char* const kRowParts[RowPlayback::kRows] = {"_title",    "_author",   "_content1",
                                                   "_content2", "_content3", "_content4"};
const Color3B kPinyinColor{0, 112, 243};
// Smallest sizes the pinyin and the poem number give way to, and the design
// points kept between two syllables.
constexpr float kPinyinFloor = 24, kNumberFloor = 24;
constexpr float kSyllableGap = 4;
// The board's dark band: 24 of its pixels, 4 below its top edge (above
// it the picture is clear).
constexpr float kBandTop = 4, kBandHeight = 24;

float rowY(float top, int row) {
    // Rows lie 10 apart going down: from a top of 82, row 1 is at 82 and row 6 at 32.
    return top - 10 * float(row - 1);
}

}  // namespace

std::shared_ptr<Scene> GameSence51::createScene(int poem) {
    id = poem;
    return buildScene<GameSence51>();
}

bool GameSence51::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    loadTextures();
    // Stepping builds a new scene through here as well, so the stored number follows each poem
    // opened.
    Platform::get().settings().setIntegerForKey("itemId_game51", id);
    buildBoard();
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        // Needs the row backgrounds from buildBoard, whose boxes bound the syllables.
        buildRow(r);
    }
    buildButtons();
    // Must come before the favourite button, which is made for this poem.
    recordPoem_ = recordPoemOfGame(Collection::Trainer, id);
    addFavouriteButton();
    connectPlayback();
    buildDescription();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void GameSence51::loadTextures() {
    auto& textures = Platform::get().textures();
    // Both faces of the rows and of the start button are kept at hand, so that playback only swaps
    // textures.
    rowTexture_ = textures.addImage("game51_game_shi_row_bg.png");
    rowLightTexture_ = textures.addImage("game51_game_shi_row_bg_light.png");
    startTexture_ = textures.addImage("game51_btn_start.png");
    pauseTexture_ = textures.addImage("game51_btn_pause.png");
}

void GameSence51::buildBoard() {
    addBackground("game51_gamebg.png");
    Sprite* board = addSprite("game51_game_shi_bg.png", 50, 56, 1);
    board->setScale(W / kDesignWidth * 1.6f, H / kDesignHeight * 1.2f);
    Label* number =
        addLabel(formatInto(nameBuffer_, "%d", id), "fonts/huawenyuanti.ttf", 30, 51.5f, 88, 0.5f);
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        auto row = Sprite::createWithTexture(rowTexture_);
        row->setPosition(at(51.5f, rowY(82, r)));
        row->setScale(W / kDesignWidth * 0.83f, H / kDesignHeight * 0.5f);
        rowBackgrounds_[size_t(r - 1)] = add(std::move(row));
    }
    // Comes last because it reads the box of the first row's background.
    fitNumber(*board, *number);
}

// On the band, above the title's row, which is drawn over it.
void GameSence51::fitNumber(const Sprite& board, Label& number) {
    const Rect inside = panelInterior(board);
    const float top = board.getBoundingBox().maxY();
    // The band's measures are in the board picture's own pixels, so they take the board's scale:
    // at 1.2 the band ends 33.6 below the top.
    const float bandBottom = top - (kBandTop + kBandHeight) * board.getScaleY();
    // The higher of the two limits wins, which keeps the number out from under the title's row.
    const float bottom = std::max(bandBottom, rowBackgrounds_[0]->getBoundingBox().maxY());
    fitText(number,
            {Rect(inside.minX(), bottom, inside.size.width, top - bottom), kNumberFloor, false});
}

// Each of the two lines is placed by its own count, so a syllable lies over
// its character only when the counts agree.
void GameSence51::buildRow(int row) {
    // The map's keys are the places in the line and its size is the count; together they give each
    // character's x.
    std::map<int, std::string> characters = getRowCnMap(row);
    int c = int(characters.size());
    for (const auto& [k, piece] : characters) {
        addLabel(piece, "Arial", 70, getWidthPercent(row, c, k), rowY(80.5f, row), 0.5f)
            ->setTextColor(Color3B::black());
    }
    std::map<int, std::string> syllables = getRowPyMap(row);
    int p = int(syllables.size());
    std::vector<Label*> labels;
    for (const auto& [k, syllable] : syllables) {
        Label* l =
            addLabel(syllable, "Arial", 36, getWidthPercent(row, p, k), rowY(84.5f, row), 0.5f);
        l->setTextColor(kPinyinColor);
        labels.push_back(l);
    }
    // A count the layout has no places for stacks every syllable at 0 %: nothing to fit.
    if (getWidthPercent(row, p, 1) > 0) {
        // The gap is in design points and is scaled to the window, as the labels' positions are.
        fitSyllables(labels, rowBackgrounds_[size_t(row - 1)]->getBoundingBox(),
                     kSyllableGap * W / kDesignWidth, kPinyinFloor);
    }
}

void GameSence51::buildButtons() {
    backButton_ = addSprite("game51_btn_back.png", 13.5f, 24.5f, 0.85f, 1);
    backButton_->setTouchTarget(true);
    auto start = Sprite::createWithTexture(startTexture_);
    start->setPosition(at(36.5f, 24.5f));
    applyScale(start.get(), 0.85f);
    startButton_ = add(std::move(start), 1);
    startButton_->setTouchTarget(true);
    prevButton_ = addSprite("game51_btn_prev.png", 60.5f, 24.5f, 0.85f, 1);
    prevButton_->setTouchTarget(true);
    nextButton_ = addSprite("game51_btn_next.png", 85.5f, 24.5f, 0.85f, 1);
    nextButton_->setTouchTarget(true);
}

// The rows play their recordings and light their backgrounds; the start
// button shows its start and pause faces.
void GameSence51::connectPlayback() {
    RowPlayback::Rows rows;
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        // Rows are numbered from 1 in the handlers and keys, but their arrays start at 0.
        rows.nodes[size_t(r - 1)] = rowBackgrounds_[size_t(r - 1)];
        rows.recordings[size_t(r - 1)] = recordingOf(r);
    }
    rows.light = [this](int row) {
        // Every row is darkened first, so only the one now playing is lit.
        resetColor();
        setColorLight(rowBackgrounds_[size_t(row - 1)]);
        notePlayedRow(row);
    };
    playback_.setRows(std::move(rows));
    // Each finished round records a hearing, while a recital is recorded at most once per visit.
    playback_.setRoundEndHandler(
        [this] { recordEvent(recordPoem_, Collection::Trainer, EventKind::Heard); });
    playback_.setButton({startButton_, startTexture_, pauseTexture_});
}

// Top right, beside the poem number, clear of the board's rows.
void GameSence51::addFavouriteButton() {
    auto button = makeFavouriteButton(recordPoem_);
    button->setPosition(at(88, 93));
    applyScale(button.get(), 0.8f);
    add(std::move(button), 2);
}

// Every row played once in this visit: the poem was recited.
void GameSence51::notePlayedRow(int row) {
    // The set ignores repeats, so rows may come in any order: 1, 2, 2, 3 counts as three. The size
    // reaches six only when every row has had its turn, and recited_ then keeps later rows from
    // recording the poem again.
    playedRows_.insert(row);
    if (!recited_ && int(playedRows_.size()) == RowPlayback::kRows) {
        recited_ = true;
        recordEvent(recordPoem_, Collection::Trainer, EventKind::Recited);
    }
}

void GameSence51::buildDescription() {
    Sprite* background = addSprite("game51_des_bg.png", 50, 11, 1);
    background->setScale(W / kDesignWidth * 1.13f, H / kDesignHeight * 0.55f);

    const float sx = W / kDesignWidth, sy = H / kDesignHeight;
    // The box of 890 by 2000 at half scale fills the container of 445 by 1000 set below, and
    // 222.5, 500 is its middle. These numbers must change together.
    auto label = Label::createWithSystemFont(descriptionText(), "Arial", 40, Size(890, 2000),
                                             TextHAlign::Left, TextVAlign::Top);
    label->setTextColor(Color3B::black());
    applyScale(label.get(), 0.5f);
    label->setPosition(Vec2(222.5f * sx, 500 * sy));

    auto view = ScrollView::create();
    view->setDirection(ScrollView::Direction::Vertical);
    view->setBounceEnabled(true);
    view->setSwallowTouches(false);
    view->setAnchorPoint(Vec2(0, 0));
    view->setContentSize(Size(445 * sx, 150 * sy));
    view->setInnerContainerSize(Size(445 * sx, 1000 * sy));
    view->addToContainer(std::move(label));
    view->setPosition(at(5.2f, 2));
    // The top of the text first.
    view->setInnerContainerPosition(Vec2(0, -850 * sy));
    add(std::move(view));
}

std::string GameSence51::descriptionText() {
    // Each formatInto call refills the same nameBuffer_, so a formatted key is used up before the
    // next is made.
    std::string full = text(formatInto(nameBuffer_, "game51_shi_%d_content", id));
    // The stored text marks its line ends with "||".
    string_replace(full, "||", "\n");
    std::string out = "\n";
    out += text("game51_des_title");
    out += "\n";
    out += text(formatInto(nameBuffer_, "game51_shi_%d_des", id));
    out += "\n\n";
    out += text("game51_content_title");
    out += "\n";
    out += full;
    return out;
}

std::string GameSence51::rowKey(int row, const char* suffix) {
    // For poem 7, row 3 and "_py" this gives "game51_shi_7_content1_py". The row must be from 1 to
    // 6, as it indexes kRowParts unchecked; the two map getters test it before they call.
    return formatInto(nameBuffer_, "%s%d%s%s", "game51_shi_", id, kRowParts[row - 1], suffix);
}

std::string GameSence51::recordingOf(int row) {
    // Row 1 of poem 7 plays "game51_shi_7_title.mp3".
    std::string suffix = std::string(kRowParts[row - 1]) + ".mp3";
    return formatInto(nameBuffer_, "%s%d%s", "game51_shi_", id, suffix.c_str());
}

std::map<int, std::string> GameSence51::getRowCnMap(int row) {
    // A row outside the poem gives an empty map and never reaches the array in rowKey.
    if (row < 1 || row > RowPlayback::kRows) {
        return {};
    }
    return poem_rows::characters(text(rowKey(row, "")));
}

std::map<int, std::string> GameSence51::getRowPyMap(int row) {
    if (row < 1 || row > RowPlayback::kRows) {
        return {};
    }
    return poem_rows::syllables(text(rowKey(row, "_py")));
}

float GameSence51::getWidthPercent(int row, int count, int index) {
    return poem_rows::widthPercent(row, count, index);
}

// The leading :: in the body reaches the free function; without it the method would call itself
// without end.
void GameSence51::split(std::string& text, const std::string& separators,
                        std::vector<std::string>& out) {
    ::split(text, separators, out);
}

int GameSence51::getNextId(int count) {
    // With 45 poems, 45 is followed by 1, and so is a number beyond the end.
    return id >= count ? 1 : id + 1;
}

int GameSence51::getPrevId(int count) {
    // With 45 poems, 1 is preceded by 45.
    return id < 2 ? count : id - 1;
}

void GameSence51::setColorLight(Sprite* rowBackground) {
    if (rowBackground) {
        rowBackground->setTexture(rowLightTexture_);
    }
}

void GameSence51::resetColor() {
    // Expects the backgrounds to exist, so it may run only after buildBoard.
    for (Sprite* row : rowBackgrounds_) {
        row->setTexture(rowTexture_);
    }
}

void GameSence51::scaleOnce(Sprite* sprite, float k) {
    applyScale(sprite, k);
    buttonScale(sprite);
}

// One touch, one action: the first of these that the touch lies on.
bool GameSence51::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    // Once the screen is being left, a touch is still taken but starts nothing, so a second tap
    // cannot replace the scene again.
    if (leaving_) {
        return true;
    }
    playback_.touch(
        touchPoint_,
        {backButton_, nextButton_, prevButton_, [this] { keyback(); },
         [this] {
             // The neighbour is worked out when the action runs, from the id and count of that
             // moment.
             changeToPoem(getNextId(trainerPoemCount(*texts_)), TransitionKind::PageTurnForward);
         },
         [this] {
             changeToPoem(getPrevId(trainerPoemCount(*texts_)), TransitionKind::PageTurnBackward);
         }},
        [this](const Node* n) { return hit(n); });
    return true;
}

void GameSence51::periodic(float) {
    // The tick started in init drives automatic playing; both ways out of the screen unschedule
    // it.
    playback_.autoPlayStep();
}

void GameSence51::changeToPoem(int poem, TransitionKind kind) {
    // Set before anything else, so that touches during the transition are ignored. The method does
    // not test the flag itself and relies on onTouchBegan having done so.
    leaving_ = true;
    GameUtil::playButtonEffect();
    // Keeps the old screen from starting another row while the new one comes in.
    unschedule("periodic");
    id = poem;
    Platform::get().director().replaceScene(createScene(id), kind, 1.0f);
}

// A recording still playing goes on; the list's music stops it.
void GameSence51::keyback() {
    // Tested here too, so that a repeated call does not replace the scene twice.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameUtil::playButtonEffect();
    unschedule("periodic");
    // When this returns true the way back is taken as dealt with. Otherwise the poem list opens,
    // centred on the poem last shown here.
    if (return_route::goBack(Route::GameSence51)) {
        return;
    }
    Platform::get().director().replaceScene(sceneFor(Route::Game51Gate, id),
                                            TransitionKind::FadeDownTiles, 1.0f);
}
