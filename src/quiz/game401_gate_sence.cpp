/*
 * Builds the list scene of the quiz poems and opens the quiz of the card that is chosen. init
 * reads which poems are solved before it builds the list, because the cards look that up as they
 * are filled. The list asks card for a row by index and may hand back an old one; emptyCard lays
 * out a blank row when there is none, and each use then refills the texts and the done mark. List
 * indexes start at 0 and poem numbers at 1, so the code adds one between them.
 */
#include "quiz/game401_gate_sence.h"

#include "app/back_to_gate.h"
#include "app/navigator.h"
#include "app/text_fit.h"
#include "data/game_counts.h"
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
// Applied both to the measured picture and to the button, so that the button just covers its card.
constexpr float kCardScaleX = 0.45f, kCardScaleY = 0.4f;
const Color3B kBlack(0, 0, 0);
constexpr float kTitleSize = 40, kAuthorSize = 38;
// Below these a card's text wraps (a title) or stays, however long it is.
constexpr float kTitleFloor = 28, kAuthorFloor = 28;
// Between the texts and inside the frame, in card units.
constexpr float kGap = 3;

// Back to the size and place the card gives it, as a reused card's label
// may have shrunk or wrapped for another poem.
void resetText(Label* l, float size, Vec2 at) {
    l->setDimensions(0, 0);
    l->setSystemFontSize(size);
    l->setPosition(at);
}

}  // namespace

int Game401GateSence::itemId = 1;

std::shared_ptr<Scene> Game401GateSence::createScene(int itemIdValue) {
    // Stored before the building, since addPoemList reads it to centre the list.
    itemId = itemIdValue;
    return buildScene<Game401GateSence>();
}

bool Game401GateSence::init() {
    if (!initGate("bgmusic_game401_gate.mp3", "game401_gatebg.png")) {
        return false;
    }
    addBackButton();
    solved_ = gamePoemsDone(Collection::Quiz, quizPoemCount(*texts_), &PoemProgress::solved);
    addPoemList();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game401GateSence::addPoemList() {
    addChoiceList({ScrollView::Direction::Horizontal, Size(480, 300), 10, 50, 45});
    // This button is made just to be measured and then dropped. A picture of 400 by 300 gives
    // cards of 180 by 120.
    Size picture = Button::create(kCardPicture)->getContentSize();
    cardSize_ = Size(picture.width * kCardScaleX, picture.height * kCardScaleY);
    // cardSize_ must be set by now, as emptyCard places a row's parts by it.
    list_->setDataSource(
        quizPoemCount(*texts_), cardSize_,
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
    item->addChild(std::move(button), 0, kPictureTag);

    auto number = Label::createWithTTF("", kFont, 30);
    // Anchored at its left edge, so a longer number grows to the right from the same place.
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(Vec2(s.width * 0.10f, s.height * 0.82f));
    number->setColor(kBlack);
    item->addChild(std::move(number), 0, kNumberTag);

    auto title = Label::createWithTTF("", kFont, kTitleSize);
    title->setPosition(titlePlace());
    title->setColor(kBlack);
    item->addChild(std::move(title), 0, kTitleTag);

    auto author = Label::createWithTTF("", kFont, kAuthorSize);
    author->setPosition(authorPlace());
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
    auto* number = static_cast<Label*>(item->getChildByTag(kNumberTag));
    auto* title = static_cast<Label*>(item->getChildByTag(kTitleTag));
    auto* author = static_cast<Label*>(item->getChildByTag(kAuthorTag));
    number->setString(int2str(poem));
    title->setString(quiz_poem::title(*texts_, poem));
    author->setString(quiz_poem::author(*texts_, poem));
    fitCardTexts(*item, *number, *title, *author);
    // Set either way, as a reused row may still show the mark of another poem.
    item->getChildByTag(kDoneTag)->setVisible(solved_.count(poem) != 0);
    return item;
}

Vec2 Game401GateSence::titlePlace() const {
    return Vec2(cardSize_.width * 0.51f, cardSize_.height * 0.62f);
}

Vec2 Game401GateSence::authorPlace() const {
    return Vec2(cardSize_.width * 0.51f, cardSize_.height * 0.35f);
}

// Inside the card's frame: the author in the lower part, the title between
// the author and the number, in two lines when one would be too small.
void Game401GateSence::fitCardTexts(const Widget& item, const Label& number, Label& title,
                                    Label& author) {
    // Both are reset first because the author's room ends at the full-size title's lower edge.
    // With the interior starting at 10 and that edge at 60, the author gets 47 units from 13 up.
    resetText(&title, kTitleSize, titlePlace());
    resetText(&author, kAuthorSize, authorPlace());
    const Rect inside = panelInterior(*item.getChildByTag(kPictureTag));
    const float left = inside.minX() + kGap, width = inside.size.width - 2 * kGap;

    fitText(author, {Rect(left, inside.minY() + kGap, width,
                          title.getBoundingBox().minY() - inside.minY() - kGap),
                     kAuthorFloor, false});
    // Measured after the author is fitted, so the title gains whatever height the author gave up.
    const float bottom = author.getBoundingBox().maxY() + kGap;
    const float top = number.getBoundingBox().minY() - kGap;
    fitText(title, {Rect(left, bottom, width, top - bottom), kTitleFloor, true});
}

void Game401GateSence::chooseItem(int index) {
    // The card at index 4 opens poem 5; true asks for the quiz's own music.
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401, index + 1, true),
                                            TransitionKind::Fade, 1.0f);
}

void Game401GateSence::keyback() {
    backToGate(TransitionKind::FlipX);
}
