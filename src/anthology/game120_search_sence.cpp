#include "anthology/game120_search_sence.h"

#include "anthology/anthology_queries.h"
#include "anthology/poem_text.h"
#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/search_box.h"

using namespace stage;

namespace {

const char* const kTypeIdKey = "game120_user_typeid";
const char* const kTypeNameKey = "game120_user_typename";
const char* const kAuthorKey = "game120_user_authorname";
const char* const kTitleKey = "game120_user_titlename";
const char* const kVerseKey = "game120_user_contentname";
const char* const kSelectKey = "game120_user_selectitem";
const Color3B kItemTextColor{115, 61, 35};
const Vec2 kMiddle(0.5f, 0.5f);
// The result item's labels, by tag.
enum ItemLabel { kTitleLabel = 1, kAuthorLabel, kKindLabel };

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

std::shared_ptr<Scene> Game120SearchSence::createScene() {
    return buildScene<Game120SearchSence>();
}

Game120SearchSence::~Game120SearchSence() {
    delete db_;
}

bool Game120SearchSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    db_ = new ResourcesDbSqliteManager();
    results_ = std::make_unique<ResultPages>(*db_);
    selectLock_ = true;

    buildCriteriaRow();
    buildKindList();
    buildResultList();

    fillKinds();

    kindValue_->setTag(settings().getIntegerForKey(kTypeIdKey, 0));
    kindValue_->setString(settings().getStringForKey(kTypeNameKey, text("game120_buxian")));
    kindList_->jumpToItem(kindValue_->getTag(), kMiddle, kMiddle);

    editFontSize_ = 40;
    authorBox_ = addEditBox(77, 82, kAuthorBox, settings().getStringForKey(kAuthorKey));
    titleBox_ = addEditBox(31, 77, kTitleBox, settings().getStringForKey(kTitleKey));
    verseBox_ = addEditBox(77, 77, kVerseBox, settings().getStringForKey(kVerseKey));

    auto button = Button::create("game120_search_btn.png", "game120_search_btn_light.png");
    button->setPosition(at(50, 71));
    applyScale(button.get(), 0.4f);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    searchButton_ = add(std::move(button));

    showResults(searchFromDb(kindValue_->getTag(), authorBox_->getText(), titleBox_->getText(),
                             verseBox_->getText()));
    resultList_->jumpToItem(settings().getIntegerForKey(kSelectKey, 1) - 1, kMiddle, kMiddle);

    countLabel_ = addLabel(countLine(), "Arial", 35, 88, 5, 0.5f);
    countLabel_->setTextColor(Color3B::black());

    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void Game120SearchSence::buildCriteriaRow() {
    addBackground("game120_search_bg.png");
    backPicture_ = addSprite("btn_fallback4.png", 10, 5, 0.85f);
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
    kindValue_ = addLabel(text("game120_buxian"), "Arial", 40, 14.3f, 82, 0.5f);
    kindValue_->setAnchorPoint(Vec2(0, 0.5f));
    kindValue_->setTextColor(Color3B::black());
}

void Game120SearchSence::buildKindList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(false);
    list->setContentSize(Size(330, 200));
    list->setItemsMargin(0);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(at(31, 80.3f));
    applyScale(list.get(), 0.5f);
    list->setVisible(false);
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        typeListSelectedItemEvent(sender, type);
    });
    list->addScrollViewEventListener([](Widget*, ScrollView::EventType) {});
    kindList_ = add(std::move(list), 2);
}

void Game120SearchSence::buildResultList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(Size(382, 429));
    list->setItemsMargin(0);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->setPosition(at(49, 38.5f));
    applyScale(list.get(), 1);
    list->addEventListener(
        [this](ListView* sender, ListView::EventType type) { selectedItemEvent(sender, type); });
    list->addScrollViewEventListener([](Widget*, ScrollView::EventType) {});
    resultList_ = add(std::move(list));
}

void Game120SearchSence::fillKinds() {
    kinds_[0] = text("game120_buxian");
    for (auto& row : searchTypeFromDb()) {
        kinds_[str2int(row["D_NUM"])] = row["D_KIND"];
    }
    for (const auto& [number, name] : kinds_) {
        kindNames_.push_back(name);
    }
    const Size rowSize = kindItem("")->getContentSize();
    kindList_->setDataSource(ssize_t(kindNames_.size()), rowSize,
                             [this](ssize_t index, std::shared_ptr<Widget>) {
                                 return kindItem(kindNames_[size_t(index)]);
                             });
}

EditBox* Game120SearchSence::addEditBox(float xPercent, float yPercent, int tag,
                                        const std::string& value) {
    auto box = makeSearchBox({Size(330, 60), "game120_search_editbox.png", 10}, editFontSize_,
                             text("game120_buxian"), this, value);
    box->setPosition(at(xPercent, yPercent));
    applyScale(box.get(), 0.5f);
    return add(std::move(box), 0, tag);
}

std::shared_ptr<Widget> Game120SearchSence::kindItem(const std::string& name) const {
    auto item = itemWithButton("game120_search_typelist_item.png",
                               "game120_search_typelist_item_light.png");
    addItemLabel(item.get(), name, 75, 0.03f, Color3B::black());
    return item;
}

std::shared_ptr<Widget> Game120SearchSence::resultItem() const {
    auto item =
        itemWithButton("game120_search_list_itembg.png", "game120_search_list_itembg_light.png");
    addItemLabel(item.get(), "", 40, 0.03f, kItemTextColor, kTitleLabel);
    addItemLabel(item.get(), "", 32, 0.60f, kItemTextColor, kAuthorLabel);
    addItemLabel(item.get(), "", 32, 0.80f, kItemTextColor, kKindLabel);
    return item;
}

void Game120SearchSence::fillResultItem(Widget* item, const ContentRow& row) const {
    const std::pair<ItemLabel, std::string> texts[] = {
        {kTitleLabel, shortenListTitle(row["D_TITLE"])},
        {kAuthorLabel, row["D_AUTHOR"]},
        {kKindLabel, row["D_KIND"]},
    };
    for (const auto& [tag, value] : texts) {
        if (auto* label = dynamic_cast<Label*>(item->getChildByTag(tag))) {
            label->setString(value);
        }
    }
}

// A reused row is refilled; the list makes at most a screenful and a few more.
void Game120SearchSence::showResults(std::vector<int> ids) {
    results_->reset(std::move(ids));
    if (!resultList_->hasDataSource()) {
        const Size rowSize = resultItem()->getContentSize();
        resultList_->setDataSource(ssize_t(results_->size()), rowSize,
                                   [this](ssize_t index, std::shared_ptr<Widget> reuse) {
                                       std::shared_ptr<Widget> item =
                                           reuse ? std::move(reuse) : resultItem();
                                       fillResultItem(item.get(), results_->rowAt(size_t(index)));
                                       return item;
                                   });
    } else {
        resultList_->reloadData(ssize_t(results_->size()));
    }
}

std::string Game120SearchSence::countLine() {
    return formatInto(countBuffer_, "%s%s%d%s%s", text("game120_gong").c_str(), " ",
                      int(results_->size()), " ", text("game120_shou").c_str());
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
    showResults(searchFromDb(kindId, author, title, verse));
    resultList_->jumpToTop();
    countLabel_->setString(countLine());
}

void Game120SearchSence::typeListSelectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd) {
        return;
    }
    GameUtil::playButtonEffect();
    int position = int(sender->getCurSelectedIndex());
    auto kind = kinds_.find(position);
    if (kind == kinds_.end()) {
        return;
    }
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
    auto& store = settings();
    store.setIntegerForKey(kTypeIdKey, kindId);
    store.setStringForKey(kTypeNameKey, kindName);
    store.setStringForKey(kAuthorKey, author);
    store.setStringForKey(kTitleKey, title);
    store.setStringForKey(kVerseKey, verse);
    store.setIntegerForKey(kSelectKey, 1);
    changeListView(kindId, author, title, verse);
}

void Game120SearchSence::selectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd || !selectLock_) {
        return;
    }
    selectLock_ = false;
    GameUtil::playButtonEffect();
    int position = int(sender->getCurSelectedIndex()) + 1;
    settings().setIntegerForKey(kSelectKey, position);
    if (position < 1 || size_t(position) > results_->size()) {
        return;
    }
    int id = results_->ids()[size_t(position) - 1];
    Platform::get().director().replaceScene(sceneFor(Route::Game120Detail, id),
                                            TransitionKind::Fade, 1.0f);
}

bool Game120SearchSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (backPicture_->getBoundingBox().containsPoint(touchPoint_)) {
        keyback();
    } else if (dropDown_->getBoundingBox().containsPoint(touchPoint_)) {
        GameUtil::playButtonEffect();
        kindList_->setVisible(!kindList_->isVisible());
    }
    return true;
}

void Game120SearchSence::editBoxEditingDidBegin(EditBox* box) {
    // The box itself: a lookup by tag can meet the kind label, whose tag is the stored kind.
    box->setFontSize(float(editFontSize_));
}

void Game120SearchSence::keyback() {
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(
        sceneFor(Route::Gate, settings().getIntegerForKey("savedItemNo", 1), true),
        TransitionKind::Fade, 1.0f);
}
