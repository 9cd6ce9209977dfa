#include "quiz/game401_gate_sence.h"

#include "app/back_to_gate.h"
#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "quiz/quiz_poem.h"
#include "record/the_record.h"

using namespace stage;

namespace {

const char* const kFont = "fonts/huawenyuanti.ttf";
const char* const kCardPicture = "game401_gate_listbg.png";
const char* const kCardPressed = "game401_gate_listbg_light.png";
constexpr float kCardScaleX = 0.45f, kCardScaleY = 0.4f;
const Color3B kBlack(0, 0, 0);

}  // namespace

int Game401GateSence::itemId = 1;

std::shared_ptr<Scene> Game401GateSence::createScene(int itemIdValue) {
    itemId = itemIdValue;
    return buildScene<Game401GateSence>();
}

bool Game401GateSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic("bgmusic_game401_gate.mp3", false);
    addBackground("game401_gatebg.png");
    addBackButton();
    solved_ = gamePoemsDone(Collection::Quiz, quiz_poem::kPoemCount, &PoemProgress::solved);
    addPoemList();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game401GateSence::addPoemList() {
    addChoiceList({ScrollView::Direction::Horizontal, Size(480, 300), 10, 50, 45});
    Size picture = Button::create(kCardPicture)->getContentSize();
    cardSize_ = Size(picture.width * kCardScaleX, picture.height * kCardScaleY);
    list_->setDataSource(
        quiz_poem::kPoemCount, cardSize_,
        [this](ssize_t index, std::shared_ptr<Widget> reuse) { return card(index, reuse); });
    centreItem(itemId);
}

std::shared_ptr<Widget> Game401GateSence::emptyCard() {
    auto item = Widget::create();
    item->setContentSize(cardSize_);
    const Size& s = cardSize_;

    auto button = Button::create(kCardPicture, kCardPressed);
    button->setScale9Enabled(true);
    button->setScale(kCardScaleX, kCardScaleY);
    button->setPosition(Vec2(s.width / 2, s.height / 2));
    item->addChild(std::move(button));

    auto number = Label::createWithTTF("", kFont, 30);
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(Vec2(s.width * 0.10f, s.height * 0.82f));
    number->setColor(kBlack);
    item->addChild(std::move(number), 0, kNumberTag);

    auto title = Label::createWithTTF("", kFont, 40);
    title->setPosition(Vec2(s.width * 0.51f, s.height * 0.62f));
    title->setColor(kBlack);
    item->addChild(std::move(title), 0, kTitleTag);

    auto author = Label::createWithTTF("", kFont, 38);
    author->setPosition(Vec2(s.width * 0.51f, s.height * 0.35f));
    author->setColor(kBlack);
    item->addChild(std::move(author), 0, kAuthorTag);

    auto done = Sprite::create("mark_done.png");
    done->setScale(0.5f);
    done->setPosition(Vec2(s.width * 0.86f, s.height * 0.80f));
    item->addChild(std::move(done), 1, kDoneTag);
    return item;
}

std::shared_ptr<Widget> Game401GateSence::card(ssize_t index, std::shared_ptr<Widget> reuse) {
    auto item = reuse ? std::move(reuse) : emptyCard();
    const int poem = int(index) + 1;
    static_cast<Label*>(item->getChildByTag(kNumberTag))->setString(int2str(poem));
    static_cast<Label*>(item->getChildByTag(kTitleTag))->setString(quiz_poem::title(*texts_, poem));
    static_cast<Label*>(item->getChildByTag(kAuthorTag))
        ->setString(quiz_poem::author(*texts_, poem));
    item->getChildByTag(kDoneTag)->setVisible(solved_.count(poem) != 0);
    return item;
}

void Game401GateSence::chooseItem(int index) {
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401, index + 1, true),
                                            TransitionKind::Fade, 1.0f);
}

void Game401GateSence::keyback() {
    backToGate(TransitionKind::FlipX);
}
