/*
 * Carries a poem search from stored criteria to a chosen poem. init() must succeed first, as it
 * creates the accessor that the grade criterion and the result lookups rely on; the boxes and the
 * list are then added, and showResults() fills the list through the derived screen's resultCount()
 * and resultRow(). A selection stores its position and fades to the reader, which steps on from
 * that same stored position. Criteria and position live in the settings store, and so outlast the
 * screen.
 */
#include "reader/poem_search_sence.h"

#include "app/back_to_gate.h"
#include "app/game_util.h"
#include "app/navigator.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"

using namespace stage;

namespace {

// Used both as the point in the view and as the point in the item, so the middle of the row lands
// in the middle of the list.
const Vec2 kMiddle(0.5f, 0.5f);

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

PoemSearchSence::PoemSearchSence(const SearchCollection& collection) : collection_(collection) {}

PoemSearchSence::~PoemSearchSence() {
    // db_ is still null if init() failed or never ran; deleting null does nothing.
    delete db_;
}

bool PoemSearchSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    editFontSize_ = 40;
    db_ = new ResourcesDbSqliteManager();
    // Read the flag as "a choice is still open": true lets a selection through, and the first one
    // sets it to false.
    selectLock_ = true;
    return true;
}

std::string PoemSearchSence::storedText(const SearchCollection::Criterion& criterion) const {
    return settings().getStringForKey(criterion.key);
}

EditBox* PoemSearchSence::addCriterionBox(const SearchCollection::Criterion& criterion,
                                          float xPercent, float yPercent) {
    // The box opens with the text last stored for its criterion, so returning to the search shows
    // the earlier input. The screen itself is the box's delegate.
    auto box = makeSearchBox(collection_.box, editFontSize_, text(collection_.placeholderKey), this,
                             storedText(criterion));
    box->setPosition(at(xPercent, yPercent));
    applyScale(box.get(), 0.5f);
    return add(std::move(box), 0, criterion.tag);
}

void PoemSearchSence::addResultList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(collection_.listSize);
    list->setItemsMargin(collection_.itemsMargin);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->setPosition(at(collection_.list.x, collection_.list.y));
    applyScale(list.get(), 1);
    list->addEventListener(
        [this](ListView* sender, ListView::EventType type) { selectedItemEvent(sender, type); });
    resultList_ = add(std::move(list));
}

// Rows are made on demand and recycled: at most a screenful and a few more.
void PoemSearchSence::showResults() {
    // The first call installs the row maker; later ones only reload with the new count, and the
    // same callback serves them. addResultList() must have run before.
    if (resultList_->hasDataSource()) {
        resultList_->reloadData(ssize_t(resultCount()));
        return;
    }
    // This button is made only to measure the picture and is dropped at once. One size is given
    // for all rows, so every row must have it.
    const Size rowSize =
        Button::create(collection_.itemPicture, collection_.itemPressed)->getContentSize();
    resultList_->setDataSource(ssize_t(resultCount()), rowSize,
                               [this](ssize_t index, std::shared_ptr<Widget> reuse) {
                                   return resultRow(index, std::move(reuse));
                               });
}

void PoemSearchSence::jumpToStoredPosition() {
    // A position off the list (by at most one either side) has no item: the list stays at its
    // start.
    int stored =
        settings().getIntegerInRange(collection_.reader.positionKey, 1, 0, int(resultCount()) + 1);
    // Positions count from 1 and items from 0: stored 3 jumps to item 2. With 10 results, 0 gives
    // -1 and 11 gives 10, both without an item.
    resultList_->jumpToItem(stored - 1, kMiddle, kMiddle);
}

void PoemSearchSence::addCountLabel() {
    const auto& place = collection_.count;
    countLabel_ = addLabel(countLine(), "Arial", collection_.countFontSize, place.x, place.y, 0.5f);
    countLabel_->setTextColor(collection_.countColor);
}

std::string PoemSearchSence::countLine() {
    // The strings returned by text() are temporaries that live until the whole call ends, so their
    // c_str() pointers stay valid while the line is formatted. The count is cast to int to match
    // %d.
    return formatInto(countBuffer_, "%s%s%d%s%s", text(collection_.countBeforeKey).c_str(), " ",
                      int(resultCount()), " ", text(collection_.countAfterKey).c_str());
}

void PoemSearchSence::addGradeCriterion() {
    const GradeCriterion::Look look{"search_grade_value.png",
                                    "search_grade_item.png",
                                    "search_grade_item_light.png",
                                    0.5f,
                                    0.5f,
                                    18};
    // Needs db_ from init(). Until this has run grade_ is null, which keepGrade() and
    // storeCriteria() take to mean that the screen has no grade criterion.
    grade_ = std::make_unique<GradeCriterion>(*db_, collection_.gradeKey,
                                              text(collection_.placeholderKey));
    grade_->addTo(this, at(collection_.grade.x, collection_.grade.y), W / kDesignWidth,
                  H / kDesignHeight, look);
    addLabel(text("search_grade"), "Arial", 36, collection_.gradeCaption.x,
             collection_.gradeCaption.y, 0.5f)
        ->setTextColor(Color3B::black());
}

std::vector<int> PoemSearchSence::keepGrade(const std::vector<int>& ids) const {
    return grade_ ? grade_->keep(ids, collection_.collection) : ids;
}

void PoemSearchSence::storeCriteria() {
    auto& store = settings();
    if (grade_) {
        grade_->store();
    }
    // All three boxes must have been added before this point, as their pointers are used untested.
    store.setStringForKey(collection_.author.key, authorBox_->getText());
    store.setStringForKey(collection_.title.key, titleBox_->getText());
    store.setStringForKey(collection_.verse.key, verseBox_->getText());
    // The old position belonged to the old result, so new criteria start again at the first poem.
    store.setIntegerForKey(collection_.reader.positionKey, 1);
}

void PoemSearchSence::selectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd || !selectLock_) {
        return;
    }
    // Closed before the fade starts, so a second tap during the transition cannot replace the
    // scene again.
    selectLock_ = false;
    GameUtil::playButtonEffect();
    // The list counts from 0 and the store from 1: tapping the fifth row gives index 4 and stores
    // 5. It is stored before the reader is created, whose next and previous steps use it.
    int position = int(sender->getCurSelectedIndex()) + 1;
    settings().setIntegerForKey(collection_.reader.positionKey, position);
    if (std::optional<int> poem = poemAt(position)) {
        fadeTo(sceneFor(collection_.reader.reader, *poem));
    }
}

void PoemSearchSence::fadeTo(std::shared_ptr<Scene> scene) {
    Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
}

// The box itself: a lookup by tag can meet another child with that tag.
void PoemSearchSence::editBoxEditingDidBegin(EditBox* box) {
    box->setFontSize(float(editFontSize_));
}

void PoemSearchSence::keyback() {
    backToGate(collection_.backTransition);
}
