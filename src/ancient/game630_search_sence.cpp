#include "ancient/game630_search_sence.h"

#include "ancient/ancient_queries.h"
#include "anthology/poem_text.h"
#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/search_box.h"

using namespace stage;

namespace {

const char* const kAuthorKey = "game630_userInput_author";
const char* const kTitleKey = "game630_userInput_shiming";
const char* const kVerseKey = "game630_userInput_shiju";
const char* const kSelectKey = "game630_userSelectItemIndex";
const char* const kItemPicture = "game630_search_listitembg.png";
const char* const kItemPressed = "game630_search_listitembg_light.png";
const Vec2 kMiddle(0.5f, 0.5f);

enum ItemLabel { kItemTitle = 1, kItemAuthor = 2 };

SettingsStore& settings() {
    return Platform::get().settings();
}

void fade(std::shared_ptr<Scene> scene) {
    Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
}

}  // namespace

std::shared_ptr<Scene> Game630SearchSence::createScene() {
    return buildScene<Game630SearchSence>();
}

Game630SearchSence::~Game630SearchSence() {
    delete db_;
}

bool Game630SearchSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    editFontSize_ = 40;
    db_ = new ResourcesDbSqliteManager();
    selectLock_ = true;

    addBackground("game630_search_bg.png");
    addSprite("game630_search_title.png", 50, 86, 0.4f);
    addCaption("game630_author", 74);
    authorBox_ = addEditBox(74, kAuthorBox, settings().getStringForKey(kAuthorKey));
    addCaption("game630_shiming", 67);
    titleBox_ = addEditBox(67, kTitleBox, settings().getStringForKey(kTitleKey));
    addCaption("game630_shiju", 60);
    verseBox_ = addEditBox(60, kVerseBox, settings().getStringForKey(kVerseKey));
    backButton_ = addButton("game630_search_btn_back.png", "game630_search_btn_back_light.png", 72,
                            kBackButton);
    searchButton_ = addButton("game630_search_btn_search.png",
                              "game630_search_btn_search_light.png", 62, kSearchButton);

    QueryResult rows =
        searchFromDb(settings().getStringForKey(kAuthorKey), settings().getStringForKey(kTitleKey),
                     settings().getStringForKey(kVerseKey));
    buildResultList(rows);
    resultList_->jumpToItem(settings().getIntegerForKey(kSelectKey, 1) - 1, kMiddle, kMiddle);

    countLabel_ = addLabel(countLine(), "Arial", 44, 50.5f, 50.5f, 0.5f);
    countLabel_->setTextColor(Color3B::white());

    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void Game630SearchSence::addCaption(const char* key, float yPercent) {
    addLabel(text(key), "Arial", 36, 16, yPercent, 0.5f)->setTextColor(Color3B::black());
}

EditBox* Game630SearchSence::addEditBox(float yPercent, int tag, const std::string& value) {
    auto box = makeSearchBox({Size(290, 60), "game630_search_editbox.png", 20}, editFontSize_,
                             text("game630_buxian"), this, value);
    box->setPosition(at(38, yPercent));
    applyScale(box.get(), 0.5f);
    return add(std::move(box), 0, tag);
}

Button* Game630SearchSence::addButton(const char* picture, const char* pressed, float yPercent,
                                      int tag) {
    auto button = Button::create(picture, pressed);
    button->setPosition(at(73, yPercent));
    applyScale(button.get(), 0.75f);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    return add(std::move(button), 0, tag);
}

void Game630SearchSence::buildResultList(const QueryResult& rows) {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(Size(460, 350));
    list->setItemsMargin(2);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->setPosition(at(50, 25));
    applyScale(list.get(), 1);
    list->addEventListener(
        [this](ListView* sender, ListView::EventType type) { selectedItemEvent(sender, type); });
    resultList_ = add(std::move(list));

    for (size_t i = 0; i < rows.size(); ++i) {
        results_[int(i) + 1] = rows[i];
    }
    Size rowSize = Button::create(kItemPicture, kItemPressed)->getContentSize();
    resultList_->setDataSource(
        ssize_t(rows.size()), rowSize,
        [this](ssize_t index, std::shared_ptr<Widget> reuse) { return resultItem(index, reuse); });
}

std::shared_ptr<Widget> Game630SearchSence::resultItem(ssize_t index,
                                                       std::shared_ptr<Widget> reuse) {
    auto found = results_.find(int(index) + 1);
    if (found == results_.end()) {
        return reuse;
    }
    const ContentRow& row = found->second;
    std::string title = shortenListTitle(row["d_title"]);
    if (reuse && setItemLabel(reuse.get(), kItemTitle, title) &&
        setItemLabel(reuse.get(), kItemAuthor, row["d_name"])) {
        return reuse;
    }
    auto item = itemWithButton(kItemPicture, kItemPressed);
    Size size = item->getContentSize();
    auto icon = Sprite::create("game630_search_listitem_icon.png");
    icon->setPosition(Vec2(size.width * 0.08f, size.height * 0.5f));
    icon->setScale(0.45f);
    item->add(std::move(icon));
    addItemLabel(item.get(), title, 44, 0.18f, Color3B::black(), kItemTitle);
    addItemLabel(item.get(), row["d_name"], 44, 0.72f, Color3B::black(), kItemAuthor);
    return item;
}

std::string Game630SearchSence::countLine() {
    return formatInto(countBuffer_, "%s%s%d%s%s", text("gong").c_str(), " ", int(results_.size()),
                      " ", text("game630_shou").c_str());
}

QueryResult Game630SearchSence::searchFromDb(std::string author, std::string title,
                                             std::string verse) {
    return ancient::searchPoems(*db_, author, title, verse);
}

void Game630SearchSence::onButtonClicked(Widget* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    switch (sender->getTag()) {
        case kSearchButton: {
            GameUtil::playButtonEffect();
            auto& store = settings();
            store.setStringForKey(kAuthorKey, authorBox_->getText());
            store.setStringForKey(kTitleKey, titleBox_->getText());
            store.setStringForKey(kVerseKey, verseBox_->getText());
            store.setIntegerForKey(kSelectKey, 1);
            fade(createScene());
            break;
        }
        case kBackButton:
            keyback();
            break;
        default:
            break;
    }
}

void Game630SearchSence::selectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd || !selectLock_) {
        return;
    }
    selectLock_ = false;
    GameUtil::playButtonEffect();
    int position = int(sender->getCurSelectedIndex()) + 1;
    settings().setIntegerForKey(kSelectKey, position);
    auto row = results_.find(position);
    if (row == results_.end()) {
        return;
    }
    fade(sceneFor(Route::Game630Detail, str2int(row->second["id"])));
}

void Game630SearchSence::editBoxEditingDidBegin(EditBox* box) {
    box->setFontSize(float(editFontSize_));
}

void Game630SearchSence::keyback() {
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(
        sceneFor(Route::Gate, settings().getIntegerForKey("savedItemNo", 1), true),
        TransitionKind::FlipX, 1.0f);
}
