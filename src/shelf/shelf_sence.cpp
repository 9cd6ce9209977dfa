/*
 * Shows textbook volumes beside the texts of the chosen one, and leads from a text to its reader
 * or its practice game. On opening, the shelf and the learning record are read first, then both
 * lists are built, and showVolume fills them. The lists keep no data of their own: their row
 * callbacks read volumes_, shown_ and learned_ by index whenever a row is needed. The screen is
 * replaced when the learner leaves, so the place to come back to lives outside it, in the static
 * selectedRow and the stored volume number. The flag leaving_ lets only one departure through.
 */
#include "shelf/shelf_sence.h"

#include <map>

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/poem_text.h"
#include "reader/reader_pinyin.h"
#include "reader/unknown_author.h"
#include "record/poem_catalogue.h"
#include "record/the_record.h"

using namespace stage;

// Static, since coming back builds a new ShelfSence. It counts within the volume shown, so
// choosing another volume has to reset it.
int ShelfSence::selectedRow = 0;

namespace {

const char* const kVolumePicture = "shelf_volume.png";
const char* const kVolumeShown = "shelf_volume_light.png";
const char* const kTextPicture = "shelf_listitem.png";
const char* const kTextPressed = "shelf_listitem_light.png";
const char* const kLearnedMark = "mark_done.png";
constexpr float kListTop = 86, kListBottom = 13;  // percent of the height
constexpr float kVolumeListWidth = 130, kTextListWidth = 310;
const Color3B kInk{42, 37, 33};
const Color3B kUnitColour{194, 59, 34};
const char* const kPractisePicture = "shelf_btn_practise.png";
enum RowTag { kNameTag = 1, kCountTag, kTitleTag, kUnitTag, kMarkTag, kPractiseTag };

// A label inside a row at fractions of its width and height, anchored at its left middle.
Label* addRowLabel(Widget* row, float fontSize, float x, float y, Color3B colour, int tag) {
    // addItemLabel settles the x position; only the height is replaced here, so 0.66 puts the
    // label at about two thirds of the row.
    Label* label = addItemLabel(row, "", fontSize, x, colour, tag);
    label->setPosition(Vec2(label->getPosition().x, row->getContentSize().height * y));
    return label;
}

// Each "%d" in turn takes the next number: the text itself is never a printf format.
std::string withNumbers(std::string format, std::initializer_list<int> numbers) {
    // With "%d/%d" and {3, 12}, the first mark becomes "3", the search goes on behind it, and the
    // result is "3/12". Numbers without a mark are ignored, and marks without a number stay in the
    // text.
    size_t at = 0;
    for (int n : numbers) {
        at = format.find("%d", at);
        if (at == std::string::npos) {
            break;
        }
        const std::string digits = int2str(n);
        format.replace(at, 2, digits);
        at += digits.size();
    }
    return format;
}

std::string titleAndAuthor(const ShelfText& text) {
    return shortenListTitle(text.title) + " · " + shownAuthor(text.author);
}

}  // namespace

std::shared_ptr<Scene> ShelfSence::createScene() {
    return buildScene<ShelfSence>();
}

bool ShelfSence::init() {
    if (!Screen::init()) {
        return false;
    }
    addBackground("shelf_bg.png");
    backButton_ = addSprite("btn_fallback.png", 10, 7, 1);
    readShelfAndRecord();
    addVolumeList();
    addTextList();
    // Has to come after both lists are added, because showVolume works through volumeList_ and
    // textList_. An empty shelf gives -1 here, and the lists stay without rows.
    showVolume(storedVolume());
    registerListeners();
    return true;
}

void ShelfSence::readShelfAndRecord() {
    volumes_ = readShelf(db_);
    for (const PoemProgress& p : theRecord().allProgress()) {
        if (p.schedule.learned) {
            learned_.insert(p.poem);
        }
    }
    // Needs volumes_ filled, as it writes the quiz and trainer numbers into the texts there.
    findPractice();
}

// The quiz or trainer poem of each text, through either collection's copy of it.
void ShelfSence::findPractice() {
    // All poems and their twins are gathered first, so the catalogue is asked once for the whole
    // shelf instead of once per text.
    std::vector<PoemRef> poems;
    for (const ShelfVolume& volume : volumes_) {
        for (const ShelfText& t : volume.texts) {
            poems.push_back(t.poem);
            if (t.twin) {
                poems.push_back(*t.twin);
            }
        }
    }
    PoemCatalogue catalogue(db_, *texts_);
    std::map<PoemRef, PoemCatalogue::Entry> entries;
    for (PoemCatalogue::Entry& e : catalogue.describe(poems)) {
        // Keyed by poem, so a poem that stands in several volumes is found from each of them.
        entries[e.poem] = std::move(e);
    }
    for (ShelfVolume& volume : volumes_) {
        for (ShelfText& t : volume.texts) {
            // The text's own poem goes first and its twin only fills what is still 0, separately
            // for quiz and trainer. If the poem has quiz 0 and trainer 5 and the twin has quiz 12
            // and trainer 9, the text ends with quiz 12 and trainer 5.
            for (const std::optional<PoemRef>& p : {std::optional<PoemRef>(t.poem), t.twin}) {
                auto found = p ? entries.find(*p) : entries.end();
                if (found != entries.end()) {
                    t.quiz = t.quiz ? t.quiz : found->second.quiz;
                    t.trainer = t.trainer ? t.trainer : found->second.trainer;
                }
            }
        }
    }
}

int ShelfSence::storedVolume() const {
    // The setting holds the volume's own number, not its index, so it still finds the same volume
    // if the order of the shelf changes. The result is an index, or -1 when there are no volumes.
    const int stored = Platform::get().settings().getIntegerForKey(kVolumeKey, 0);
    for (size_t i = 0; i < volumes_.size(); ++i) {
        if (volumes_[i].number == stored) {
            return int(i);
        }
    }
    return volumes_.empty() ? -1 : 0;
}

// A column of rows from the top of the shelf to its bottom.
std::shared_ptr<ListView> ShelfSence::column(float width, float xPercent) const {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    // The list takes 86 - 13 = 73 percent of the design height, and its centre below sits at 49.5
    // percent.
    list->setContentSize(Size(width, (kListTop - kListBottom) / 100 * kDesignHeight));
    applyScale(list.get(), 1);
    list->setItemsMargin(4);
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->setPosition(at(xPercent, (kListTop + kListBottom) / 2));
    return list;
}

void ShelfSence::addVolumeList() {
    auto list = column(kVolumeListWidth, 17);
    // This row is built only to be measured; the list makes its own through volumeRow.
    const Size rowSize = itemWithButton(kVolumePicture, kVolumeShown)->getContentSize();
    list->setDataSource(ssize_t(volumes_.size()), rowSize,
                        [this](ssize_t index, std::shared_ptr<Widget> reuse) {
                            return volumeRow(int(index), std::move(reuse));
                        });
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        // Tapping the volume already shown does nothing, which keeps its text list where the
        // learner scrolled it.
        const ssize_t index = sender->getCurSelectedIndex();
        if (type != ListView::EventType::SelectedItemEnd || index < 0 ||
            size_t(index) >= volumes_.size() || leaving_ || int(index) == shown_) {
            return;
        }
        GameUtil::playButtonEffect();
        // Must be reset before showVolume, which jumps to this row; the old row number belongs to
        // the previous volume.
        selectedRow = 0;
        showVolume(int(index));
    });
    volumeList_ = add(std::move(list));
}

void ShelfSence::addTextList() {
    auto list = column(kTextListWidth, 65);
    const Size rowSize = itemWithButton(kTextPicture, kTextPressed)->getContentSize();
    // Starts with no rows because no volume is shown yet; showVolume sets the real count.
    list->setDataSource(0, rowSize, [this](ssize_t index, std::shared_ptr<Widget> reuse) {
        return textRow(int(index), std::move(reuse));
    });
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        const ssize_t index = sender->getCurSelectedIndex();
        if (type != ListView::EventType::SelectedItemEnd || index < 0 || shown_ < 0 || leaving_) {
            return;
        }
        const std::vector<ShelfText>& texts = volumes_[size_t(shown_)].texts;
        if (size_t(index) < texts.size()) {
            GameUtil::playButtonEffect();
            openText(texts[size_t(index)], int(index));
        }
    });
    textList_ = add(std::move(list));
}

// The volume's name over its count of learned texts; the shown volume lit.
std::shared_ptr<Widget> ShelfSence::volumeRow(int index, std::shared_ptr<Widget> reuse) {
    // Labels are created once per row widget, but texts and picture are set on each call, since a
    // reused row still carries another volume's.
    std::shared_ptr<Widget> row = std::move(reuse);
    if (!row) {
        row = itemWithButton(kVolumePicture, kVolumeShown);
        addRowLabel(row.get(), 34, 0.12f, 0.66f, kInk, kNameTag);
        addRowLabel(row.get(), 24, 0.12f, 0.27f, kUnitColour, kCountTag);
    }
    const ShelfVolume& volume = volumes_[size_t(index)];
    setItemLabel(row.get(), kNameTag, volume.name);
    setItemLabel(row.get(), kCountTag,
                 withNumbers(text("shelf_learned"),
                             {learnedCount(volume, learned_), int(volume.texts.size())}));
    if (auto* button = dynamic_cast<Button*>(row->getChildren().front().get())) {
        const bool shown = index == shown_;
        button->loadTextures(shown ? kVolumeShown : kVolumePicture, kVolumeShown, "");
    }
    return row;
}

// Title · author over the unit; the done mark at the right once learned.
std::shared_ptr<Widget> ShelfSence::textRow(int index, std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> row = std::move(reuse);
    if (!row) {
        row = itemWithButton(kTextPicture, kTextPressed);
        addRowLabel(row.get(), 32, 0.04f, 0.64f, kInk, kTitleTag);
        addRowLabel(row.get(), 22, 0.04f, 0.24f, kUnitColour, kUnitTag);
        // Its own touch: a press here practises instead of opening the reader.
        auto button = Button::create(kPractisePicture);
        button->setTouchEnabled(true);
        button->setPropagateTouchEvents(false);
        button->setScale(0.75f);
        button->setPosition(
            Vec2(row->getContentSize().width * 0.76f, row->getContentSize().height / 2));
        button->addClickEventListener([this](Widget* sender) {
            // The index is looked up at the moment of the press. The row may have been reused for
            // another text since the button was made, so an index captured here would go stale.
            auto* row = dynamic_cast<Widget*>(sender->getParent());
            practise(row ? int(textList_->getIndex(row)) : -1);
        });
        row->add(std::move(button), 1, kPractiseTag);
        auto mark = Sprite::create(kLearnedMark);
        mark->setScale(0.6f);
        mark->setPosition(
            Vec2(row->getContentSize().width * 0.92f, row->getContentSize().height / 2));
        row->add(std::move(mark), 1, kMarkTag);
    }
    // shown_ is a valid index here: the list has rows only after showVolume has set it.
    const ShelfText& shelfText = volumes_[size_t(shown_)].texts[size_t(index)];
    setItemLabel(row.get(), kTitleTag, titleAndAuthor(shelfText));
    setItemLabel(row.get(), kUnitTag, shelfText.unit);
    // Set to shown or hidden each time, because a reused row keeps the state of its former text.
    row->getChildByTag(kMarkTag)->setVisible(isLearned(shelfText, learned_));
    row->getChildByTag(kPractiseTag)->setVisible(shelfText.quiz > 0 || shelfText.trainer > 0);
    return row;
}

void ShelfSence::showVolume(int index) {
    if (index < 0) {
        return;
    }
    // Must change before the reloads: volumeRow compares with it to light the right volume, and
    // textRow takes its texts from it.
    shown_ = index;
    volumeList_->reloadData(ssize_t(volumes_.size()));
    volumeList_->jumpToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    const ssize_t count = ssize_t(volumes_[size_t(index)].texts.size());
    textList_->reloadData(count);
    // The row is capped at the last text: with selectedRow 9 and six texts, the list goes to row
    // 5.
    textList_->jumpToItem(std::min<ssize_t>(selectedRow, count - 1), Vec2(0.5f, 1), Vec2(0.5f, 1));
}

// Each settings write is synced to disk, so the volume is stored as the
// learner leaves the shelf, and only when it changed.
void ShelfSence::rememberVolume() {
    if (shown_ < 0) {
        return;
    }
    SettingsStore& settings = Platform::get().settings();
    const int number = volumes_[size_t(shown_)].number;
    // A missing setting reads as 0, the same default storedVolume uses, so a volume numbered 0
    // need not be written to be found again.
    if (settings.getIntegerForKey(kVolumeKey, 0) != number) {
        settings.setIntegerForKey(kVolumeKey, number);
    }
}

void ShelfSence::openText(const ShelfText& text, int row) {
    // The volume and row are kept before the scene changes, as the next ShelfSence reads both in
    // its init.
    rememberVolume();
    selectedRow = row;
    const bool young = volumes_[size_t(shown_)].forYoungPupils();
    reader_pinyin::openFromShelf(text.poem, young);
    const Route reader =
        text.poem.collection == Collection::Anthology ? Route::Game120Detail : Route::Game630Detail;
    return_route::set(reader, Route::Shelf);
    // The fade takes a second; until it ends, further taps and the back key find this set and
    // cannot start another change of scene.
    leaving_ = true;
    Platform::get().director().replaceScene(sceneFor(reader, text.poem.number),
                                            TransitionKind::Fade, 1.0f);
}

// The text's quiz, else its trainer poem; back from there returns here.
void ShelfSence::practise(int row) {
    // Row -1 comes from a button whose row could not be found. The checks come before any sound or
    // stored value, so a refused press changes nothing.
    if (leaving_ || shown_ < 0 || row < 0 || size_t(row) >= volumes_[size_t(shown_)].texts.size()) {
        return;
    }
    const ShelfText& text = volumes_[size_t(shown_)].texts[size_t(row)];
    // With quiz 0 and trainer 7 this opens GameSence51 on poem 7; with both at 0, poem is 0 and
    // the method returns below.
    const Route game = text.quiz > 0 ? Route::GameSence401 : Route::GameSence51;
    const int poem = text.quiz > 0 ? text.quiz : text.trainer;
    if (poem <= 0) {
        return;
    }
    GameUtil::playButtonEffect();
    rememberVolume();
    selectedRow = row;
    return_route::set(game, Route::Shelf);
    leaving_ = true;
    Platform::get().director().replaceScene(sceneFor(game, poem, true), TransitionKind::Fade, 1.0f);
}

bool ShelfSence::onTouchBegan(Touch* touch, Event* event) {
    // Screen sees the touch first; hit() is given no point of its own.
    Screen::onTouchBegan(touch, event);
    if (hit(backButton_)) {
        keyback();
    }
    return true;
}

void ShelfSence::keyback() {
    // Both the back button and the back key end here, so this check covers either one during a
    // fade.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameUtil::playButtonEffect();
    rememberVolume();
    Platform::get().director().replaceScene(sceneFor(Route::Menu), TransitionKind::Fade, 1.0f);
}
