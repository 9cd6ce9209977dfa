/*
 * Lists the trainer's poems and opens the recitation screen on the one chosen. createScene stores
 * the poem to centre in a static before the screen is built, and init reads it once the list
 * exists. The list asks poemRow for its rows, which draws on the set of recited poems, so init
 * fills that set first.
 */
#include "recite/game51_gate_sence.h"

#include "app/back_to_gate.h"
#include "app/navigator.h"
#include "data/game_counts.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "record/the_record.h"

using namespace stage;

int Game51GateSence::itemNo = 1;

namespace {

const Size kRowSize(400, 60);
const Color3B kItemColor{1, 130, 198};
const char* const kItemFont = "fonts/huawenyuanti.ttf";
// poemRow finds the parts of a recycled row by these tags, so a new row must be given all four.
enum RowTag { kRowButton = 1, kRowNumber = 2, kRowTitle = 3, kRowDone = 4 };

// A label at the row's half height, its left edge at `xRatio` of the row.
void addRowLabel(Widget* row, float fontSize, float xRatio, int tag) {
    auto label = Label::createWithTTF("", kItemFont, fontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(kItemColor);
    // The text is set at twice its shown size: 40 appears as 20.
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
    if (!initGate("bgmusic_game51_gate.mp3", "game51_gatebg.png")) {
        return false;
    }
    addBackButton();
    addSprite("game51_gate_listbg.png", 50, 50, 0.7f);
    // Read once for this screen; the marks do not follow later changes of the record.
    recited_ =
        gamePoemsDone(Collection::Trainer, trainerPoemCount(*texts_), &PoemProgress::recited);
    addPoemList();
    // Needs the list that addPoemList has just filled.
    centreItem(itemNo);
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game51GateSence::addPoemList() {
    addChoiceList({ScrollView::Direction::Vertical, Size(400, 480), 1, 50.1f, 48.7f});
    list_->setDataSource(trainerPoemCount(*texts_), kRowSize,
                         [this](ssize_t index, std::shared_ptr<Widget> reuse) {
                             return poemRow(index, std::move(reuse));
                         });
}

std::shared_ptr<Widget> Game51GateSence::poemRow(ssize_t index, std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> row = std::move(reuse);
    // The fixed parts are made only for a new row. A recycled one still carries another poem's
    // number, title and mark, so whatever depends on the index is set below on every call.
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
        auto done = Sprite::create("mark_done.png");
        done->setScale(0.45f);
        done->setPosition(Vec2(kRowSize.width * 0.78f, kRowSize.height / 2));
        row->addChild(std::move(done), 1, kRowDone);
    }
    int poem = int(index) + 1;
    if (auto* number = dynamic_cast<Label*>(row->getChildByTag(kRowNumber))) {
        number->setString(int2str(poem));
    }
    if (auto* title = dynamic_cast<Label*>(row->getChildByTag(kRowTitle))) {
        // Poem 7 takes its title from "game51_shi_7_title".
        title->setString(text(formatInto(nameBuffer_, "%s%d%s", "game51_shi_", poem, "_title")));
    }
    // Set both ways, since the row may have shown a recited poem before.
    row->getChildByTag(kRowDone)->setVisible(recited_.count(poem) != 0);
    return row;
}

void Game51GateSence::chooseItem(int index) {
    // The list counts from 0 and the poems from 1, so the first row opens poem 1.
    Platform::get().director().replaceScene(sceneFor(Route::GameSence51, index + 1),
                                            TransitionKind::Fade, 1.0f);
}

void Game51GateSence::keyback() {
    backToGate(TransitionKind::FlipX);
}
