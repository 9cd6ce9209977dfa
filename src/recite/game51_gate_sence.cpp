#include "recite/game51_gate_sence.h"

#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"

using namespace stage;

int Game51GateSence::itemNo = 1;

namespace {

const Size kRowSize(400, 60);
const Color3B kItemColor{1, 130, 198};
const char* const kItemFont = "fonts/huawenyuanti.ttf";
const Vec2 kMiddle(0.5f, 0.5f);
enum RowTag { kRowButton = 1, kRowNumber = 2, kRowTitle = 3 };

// A label at the row's half height, its left edge at `xRatio` of the row.
void addRowLabel(Widget* row, float fontSize, float xRatio, int tag) {
    auto label = Label::createWithTTF("", kItemFont, fontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(kItemColor);
    label->setScale(0.5f);
    label->setPosition(Vec2(kRowSize.width * xRatio, kRowSize.height / 2));
    row->addChild(std::move(label), 0, tag);
}

}  // namespace

std::shared_ptr<Scene> Game51GateSence::createScene(int itemNoValue) {
    itemNo = itemNoValue;
    return buildScene<Game51GateSence>();
}

bool Game51GateSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic("bgmusic_game51_gate.mp3", false);
    addBackground("game51_gatebg.png");
    backButton_ = addSprite("btn_fallback.png", 10, 7, 1);
    addSprite("game51_gate_listbg.png", 50, 50, 0.7f);
    addPoemList();
    list_->jumpToItem(itemNo - 1, kMiddle, kMiddle);
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game51GateSence::addPoemList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(Size(400, 480));
    applyScale(list.get(), 1);
    list->setItemsMargin(1);
    list->setAnchorPoint(kMiddle);
    list->setPosition(at(50.1f, 48.7f));
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->addEventListener(
        [this](ListView* sender, ListView::EventType type) { selectedItemEvent(sender, type); });
    list->addScrollViewEventListener([this](Widget* sender, ScrollView::EventType type) {
        selectedItemEventScrollView(sender, type);
    });
    list_ = add(std::move(list));
    list_->setDataSource(kPoems, kRowSize, [this](ssize_t index, std::shared_ptr<Widget> reuse) {
        return poemRow(index, std::move(reuse));
    });
}

std::shared_ptr<Widget> Game51GateSence::poemRow(ssize_t index, std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> row = std::move(reuse);
    if (!row) {
        row = Widget::create();
        row->setContentSize(kRowSize);
        auto button =
            Button::create("game51_gate_listitembg.png", "game51_gate_listitembg_light.png");
        button->setScale9Enabled(true);
        button->setButtonSize(kRowSize);
        button->setTouchEnabled(true);
        button->setPosition(Vec2(kRowSize.width / 2, kRowSize.height / 2));
        row->addChild(std::move(button), 0, kRowButton);
        addRowLabel(row.get(), 40, 0.88f, kRowNumber);
        addRowLabel(row.get(), 50, 0.05f, kRowTitle);
    }
    int poem = int(index) + 1;
    if (auto* number = dynamic_cast<Label*>(row->getChildByTag(kRowNumber))) {
        number->setString(int2str(poem));
    }
    if (auto* title = dynamic_cast<Label*>(row->getChildByTag(kRowTitle))) {
        title->setString(text(formatInto(nameBuffer_, "%s%d%s", "game51_shi_", poem, "_title")));
    }
    return row;
}

void Game51GateSence::selectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd) {
        return;
    }
    GameUtil::playButtonEffect();
    int poem = int(sender->getCurSelectedIndex()) + 1;
    Platform::get().director().replaceScene(sceneFor(Route::GameSence51, poem),
                                            TransitionKind::Fade, 1.0f);
}

void Game51GateSence::selectedItemEventScrollView(Widget*, ScrollView::EventType) {}

void Game51GateSence::onTouchEnded(Touch* touch, Event*) {
    if (backButton_->getBoundingBox().containsPoint(touch->getLocation())) {
        keyback();
    }
}

void Game51GateSence::keyback() {
    GameUtil::playButtonEffect();
    int module = Platform::get().settings().getIntegerForKey("savedItemNo", 1);
    Platform::get().director().replaceScene(sceneFor(Route::Gate, module, true),
                                            TransitionKind::FlipX, 1.0f);
}
