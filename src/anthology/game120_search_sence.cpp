/*
 * Lets the user search the collection by kind, author, title and verse and lists the matches. init
 * builds the criteria widgets from the settings store, runs the first search with them and
 * restores the list position; the search button stores the criteria and refills the same list. A
 * search yields only ids, held by the result pages, and the base class asks for row widgets and
 * poem numbers through the overrides. The chosen kind lives in the tag of its label, which is
 * where each search reads it.
 */
#include "anthology/game120_search_sence.h"

#include "anthology/anthology_queries.h"
#include "app/game_util.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/poem_text.h"
#include "reader/unknown_author.h"

using namespace stage;

namespace {

const char* const kTypeIdKey = "game120_user_typeid";
const char* const kTypeNameKey = "game120_user_typename";
const Color3B kItemTextColor{115, 61, 35};
const Vec2 kMiddle(0.5f, 0.5f);
// A kind row's height in the list (drawn at half size): 56 design points,
// over 44 pixels on a 390-pixel-wide phone and on a 360 x 640 one.
constexpr float kKindRowHeight = 112;
// The result item's labels, by tag.
enum ItemLabel { kTitleLabel = 1, kAuthorLabel, kKindLabel };

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

std::shared_ptr<Scene> Game120SearchSence::createScene() {
    return buildScene<Game120SearchSence>();
}

Game120SearchSence::Game120SearchSence() : PoemSearchSence(kAnthologySearch) {}

bool Game120SearchSence::init() {
    if (!PoemSearchSence::init()) {
        return false;
    }
    // The result overrides dereference this object, so it has to exist before the list is filled.
    // It borrows the database accessor, which is ready once the base init has succeeded.
    results_ = std::make_unique<ResultPages>(*db_);

    buildCriteriaRow();
    buildKindList();
    addResultList();
    resultList_->addScrollViewEventListener([](Widget*, ScrollView::EventType) {});

    fillKinds();

    // The tag holds the kind number and the string its name. The highest key of the sorted map is
    // the upper bound, and fillKinds must have run, since it puts in entry 0 and so keeps the map
    // from being empty.
    kindValue_->setTag(settings().getIntegerInRange(kTypeIdKey, 0, 0, kinds_.rbegin()->first));
    kindValue_->setString(settings().getStringForKey(kTypeNameKey, text("game120_buxian")));
    kindList_->jumpToItem(kindValue_->getTag(), kMiddle, kMiddle);

    // The boxes come before the first search, which takes its author, title and verse from their
    // texts.
    authorBox_ = addCriterionBox(collection_.author, 77, 82);
    titleBox_ = addCriterionBox(collection_.title, 31, 77);
    verseBox_ = addCriterionBox(collection_.verse, 77, 77);

    auto button = Button::create("game120_search_btn.png", "game120_search_btn_light.png");
    button->setPosition(at(50, 71));
    applyScale(button.get(), 0.4f);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    searchButton_ = add(std::move(button));
    addGradeCriterion();

    // The first search uses what the widgets now hold, so the screen opens with a result before
    // the button is pressed.
    results_->reset(keepGrade(searchFromDb(kindValue_->getTag(), authorBox_->getText(),
                                           titleBox_->getText(), verseBox_->getText())));
    showResults();
    // The list needs its rows before it can be moved to the remembered position.
    jumpToStoredPosition();

    addCountLabel();

    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void Game120SearchSence::buildCriteriaRow() {
    addBackground("game120_search_bg.png");
    backPicture_ = addSprite("btn_fallback4.png", 10, 5, 0.85f);
    backPicture_->setTouchTarget(true);
    const struct {
        const char* key;
        float x, y;
    } captions[] = {{"game120_search_type", 9.5f, 82},
                    {"game120_search_author", 55, 82},
                    {"game120_search_title", 9.5f, 77},
                    {"game120_search_content", 55, 77}};
    for (const auto& c : captions) {
        addLabel(text(c.key), "Arial", 35, c.x, c.y, 0.5f)->setTextColor(Color3B::black());
    }
    dropDown_ = addSprite("game120_search_dropdownlist.png", 31, 82, 0.5f);
    dropDown_->setTouchTarget(true);
    kindValue_ = addLabel(text("game120_buxian"), "Arial", 40, 14.3f, 82, 0.5f);
    kindValue_->setAnchorPoint(Vec2(0, 0.5f));
    kindValue_->setTextColor(Color3B::black());
}

void Game120SearchSence::buildKindList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(false);
    // Three and a half rows fit: 112 * 3.5 = 392 units, drawn 196 high at the half scale set
    // below.
    list->setContentSize(Size(330, kKindRowHeight * 3.5f));
    list->setItemsMargin(0);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(at(31, 80.3f));
    applyScale(list.get(), 0.5f);
    // Starts closed; a touch on the drop-down picture toggles it, and picking a kind closes it
    // again.
    list->setVisible(false);
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        typeListSelectedItemEvent(sender, type);
    });
    list->addScrollViewEventListener([](Widget*, ScrollView::EventType) {});
    kindList_ = add(std::move(list), 2);
}

void Game120SearchSence::fillKinds() {
    // Entry 0 stands for no restriction by kind, matching the queries, which add no kind condition
    // for 0.
    kinds_[0] = text("game120_buxian");
    for (auto& row : searchTypeFromDb()) {
        kinds_[str2int(row["D_NUM"])] = row["D_KIND"];
    }
    // The map yields its names in ascending number order, so the "no restriction" entry comes
    // first. Names are appended without clearing, so this method is meant to run once per screen.
    for (const auto& [number, name] : kinds_) {
        kindNames_.push_back(name);
    }
    // A throwaway row is built just to measure the size the data source needs.
    const Size rowSize = kindItem("")->getContentSize();
    kindList_->setDataSource(ssize_t(kindNames_.size()), rowSize,
                             [this](ssize_t index, std::shared_ptr<Widget>) {
                                 // A new row is built for each request; the row offered for reuse
                                 // is ignored.
                                 return kindItem(kindNames_[size_t(index)]);
                             });
}

std::shared_ptr<Widget> Game120SearchSence::kindItem(const std::string& name) const {
    auto item = itemWithButton("game120_search_typelist_item.png",
                               "game120_search_typelist_item_light.png");
    // At the list's half scale, a fingertip's height on a phone-wide window.
    setRowHeight(item.get(), kKindRowHeight);
    addItemLabel(item.get(), name, 75, 0.03f, Color3B::black());
    return item;
}

std::shared_ptr<Widget> Game120SearchSence::resultItem() const {
    auto item = itemWithButton(collection_.itemPicture, collection_.itemPressed);
    // The title and author labels start empty; their tags are how fillResultItem finds them later,
    // so both places must use the same values.
    addItemLabel(item.get(), "", 40, 0.03f, kItemTextColor, kTitleLabel);
    addItemLabel(item.get(), "", 32, 0.60f, kItemTextColor, kAuthorLabel);
    addItemLabel(item.get(), "", 32, 0.80f, kItemTextColor, kKindLabel);
    return item;
}

void Game120SearchSence::fillResultItem(Widget* item, const ContentRow& row) const {
    const std::pair<ItemLabel, std::string> texts[] = {
        {kTitleLabel, shortenListTitle(row["D_TITLE"])},
        {kAuthorLabel, shownAuthor(row["D_AUTHOR"])},
        {kKindLabel, row["D_KIND"]},
    };
    // All three labels are set every time, so a reused row keeps no text from the poem it showed
    // before.
    for (const auto& [tag, value] : texts) {
        setItemLabel(item, tag, value);
    }
}

// A reused row is refilled.
std::shared_ptr<Widget> Game120SearchSence::resultRow(ssize_t index,
                                                      std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> item = reuse ? std::move(reuse) : resultItem();
    fillResultItem(item.get(), results_->rowAt(size_t(index)));
    return item;
}

std::optional<int> Game120SearchSence::poemAt(int position) const {
    // Positions count from 1: with three results, 1 gives the first id and 3 the last, while 0 and
    // 4 give nothing. Ruling out 0 first also keeps the subtraction below from wrapping around.
    if (position < 1 || size_t(position) > results_->size()) {
        return std::nullopt;
    }
    return results_->ids()[size_t(position) - 1];
}

QueryResult Game120SearchSence::searchTypeFromDb() {
    return anthology::searchKinds(*db_);
}

std::vector<int> Game120SearchSence::searchFromDb(int kindId, const std::string& author,
                                                  const std::string& title,
                                                  const std::string& verse) {
    return anthology::searchPoemIds(*db_, kindId, author, title, verse);
}

void Game120SearchSence::changeListView(int kindId, const std::string& author,
                                        const std::string& title, const std::string& verse) {
    // The ids are replaced before the list is shown again, because the row count and the rows are
    // read from them. The count label must already exist, so this can be called only after init
    // has finished.
    results_->reset(keepGrade(searchFromDb(kindId, author, title, verse)));
    showResults();
    resultList_->jumpToTop();
    countLabel_->setString(countLine());
}

void Game120SearchSence::typeListSelectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd) {
        return;
    }
    GameUtil::playButtonEffect();
    // The list position is looked up as a kind number, which relies on the numbers running from 0
    // without gaps. A position with no kind changes nothing and leaves the list open.
    int position = int(sender->getCurSelectedIndex());
    auto kind = kinds_.find(position);
    if (kind == kinds_.end()) {
        return;
    }
    // The choice is kept only in the label here; it is stored, and searched for, when the search
    // button is pressed.
    kindValue_->setTag(position);
    kindValue_->setString(kind->second);
    kindList_->setVisible(false);
}

void Game120SearchSence::onButtonClicked(Widget*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    GameUtil::playButtonEffect();
    int kindId = kindValue_->getTag();
    std::string kindName = kindValue_->getString();
    std::string author = authorBox_->getText();
    std::string title = titleBox_->getText();
    std::string verse = verseBox_->getText();
    // Stored before the search runs, so that a reader opened from the list can repeat the same
    // query from the settings store.
    settings().setIntegerForKey(kTypeIdKey, kindId);
    settings().setStringForKey(kTypeNameKey, kindName);
    storeCriteria();
    changeListView(kindId, author, title, verse);
}

bool Game120SearchSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    // At most one of the two pictures reacts to a touch, the back picture being tested first.
    if (hit(backPicture_)) {
        keyback();
    } else if (hit(dropDown_)) {
        GameUtil::playButtonEffect();
        kindList_->setVisible(!kindList_->isVisible());
    }
    return true;
}
