/*
 * Shows the modules as a horizontal row of pictures and turns a pick into a scene change. The
 * class variables are set before the scene is built, because init() reads the music choice and the
 * item to centre from them. Module numbers start at 1, both in the stored setting and in
 * createModuleScene(), while list indexes start at 0.
 */
#include "menu/gate_sence.h"

#include "app/game_util.h"
#include "app/gate_cards.h"
#include "app/navigator.h"
#include "data/text_helpers.h"
#include "menu/gate_modules.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"

using namespace stage;

namespace {

// Every module picture is drawn at this size; the design's items show it at 0.7.
const Size kPictureSize(360, 560);
constexpr float kItemScale = 0.7f;

}  // namespace

int GateSence::itemNo = 1;
bool GateSence::changeBgMusic = true;

std::shared_ptr<Scene> GateSence::createScene(int itemNoValue, bool changeBgMusicValue) {
    itemNo = itemNoValue;
    changeBgMusic = changeBgMusicValue;
    return buildScene<GateSence>();
}

bool GateSence::init() {
    if (!Screen::init()) {
        return false;
    }
    if (changeBgMusic) {
        GameUtil::startBackgroundMusic("bgmusic_gate.mp3", true);
    }
    addBackground("gatebg.png");
    addBackButton();
    addModuleList();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void GateSence::addModuleList() {
    addChoiceList({ScrollView::Direction::Horizontal, Size(480, 500), 25, 50, 45});
    // Slots of the design size: a module whose picture is missing takes its
    // place without moving or hiding the others.
    const Size itemSize(kPictureSize.width * kItemScale, kPictureSize.height * kItemScale);
    // Builds a new item on each call and ignores the widget it is handed. Index 0 gives module 1
    // and so gatebg_1.png.
    list_->setDataSource(kGateCards, itemSize, [this](ssize_t index, std::shared_ptr<Widget>) {
        return moduleItem(int(index) + 1);
    });
    list_->doLayout();
    centreItem(itemNo);
}

std::shared_ptr<Widget> GateSence::moduleItem(int n) {
    auto button = Button::create(formatInto(nameBuffer_, "%s%d%s", "gatebg_", n, ".png"));
    button->setScale9Enabled(true);
    button->setScale(kItemScale);
    Size size = button->getContentSize();
    // Without a picture the button has no size, so the design size stands in and the slot becomes
    // 252 by 392 (0.7 of 360 by 560).
    if (size.width <= 0 || size.height <= 0) {
        size = kPictureSize;
    }
    // Scaling the button leaves its content size as it was, so this container carries the scaled
    // size.
    auto item = Widget::create();
    item->setContentSize(Size(size.width * kItemScale, size.height * kItemScale));
    button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    item->addChild(std::move(button));
    return item;
}

void GateSence::chooseItem(int i) {
    // Stored even when no scene comes back; the gate then simply stays.
    Platform::get().settings().setIntegerForKey("savedItemNo", i + 1);
    if (auto scene = createModuleScene(i + 1)) {
        Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
    }
}

// Also the back picture's touch.
void GateSence::keyback() {
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(sceneFor(Route::Menu), TransitionKind::Fade, 1.0f);
}
