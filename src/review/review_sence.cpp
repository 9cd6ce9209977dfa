#include "review/review_sence.h"

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "reader/list_row.h"
#include "reader/poem_text.h"
#include "reader/unknown_author.h"
#include "record/calendar_day.h"
#include "record/the_record.h"
#include "timed/timed_levels.h"

using namespace stage;

namespace {

const char* const kRowPicture = "review_listitem.png";
const char* const kRowPressed = "review_listitem_light.png";
constexpr float kListWidth = 400;
constexpr float kCountFontSize = 40;
const Color3B kInk{42, 37, 33};
const Color3B kPlaceColour{194, 59, 34};
enum RowTag { kTitleTag = 1, kAuthorTag = 2, kPlaceTag = 3 };

}  // namespace

std::shared_ptr<Scene> ReviewSence::createScene() {
    return buildScene<ReviewSence>();
}

bool ReviewSence::init() {
    if (!Screen::init()) {
        return false;
    }
    addBackground("review_bg.png");
    backButton_ = addSprite("btn_fallback.png", 10, 7, 1);
    readRecord();
    addSection({"review_today", &lists_.today, 86, 80.5f, 50});
    addSection({"review_due", &lists_.due, 74, 62, 150});
    addSection({"review_favourites", &lists_.favourites, 50.5f, 41, 120});
    addSection({"review_learned", &lists_.learned, 31.5f, 22.5f, 120});
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void ReviewSence::readRecord() {
    PoemCatalogue catalogue(db_, *texts_);
    lists_ = readReviewLists(theRecord(), catalogue, calendar_day::today());
}

void ReviewSence::addSection(const Section& section) {
    // The number goes in by text, so no text of "strings.plist" is ever a printf format.
    std::string line = text(section.countKey);
    string_replace(line, "%d", int2str(int(section.rows->size())));
    addLabel(line, "Arial", kCountFontSize, 50, section.countY, 0.5f)->setTextColor(kInk);

    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(Size(kListWidth, section.listHeight));
    applyScale(list.get(), 1);
    list->setItemsMargin(2);
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->setPosition(at(50, section.listY));
    const std::vector<ReviewRow>* rows = section.rows;
    const Size rowSize = itemWithButton(kRowPicture, kRowPressed)->getContentSize();
    list->setDataSource(ssize_t(rows->size()), rowSize,
                        [this, rows](ssize_t index, std::shared_ptr<Widget> reuse) {
                            return poemRow((*rows)[size_t(index)], std::move(reuse));
                        });
    list->addEventListener([this, rows](ListView* sender, ListView::EventType type) {
        const ssize_t index = sender->getCurSelectedIndex();
        if (type != ListView::EventType::SelectedItemEnd || index < 0 ||
            size_t(index) >= rows->size() || leaving_) {
            return;
        }
        GameUtil::playButtonEffect();
        openPoem((*rows)[size_t(index)].entry);
    });
    add(std::move(list));
}

std::shared_ptr<Widget> ReviewSence::poemRow(const ReviewRow& row, std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> item = std::move(reuse);
    if (!item) {
        item = itemWithButton(kRowPicture, kRowPressed);
        addItemLabel(item.get(), "", 36, 0.04f, kInk, kTitleTag);
        addItemLabel(item.get(), "", 30, 0.58f, kInk, kAuthorTag);
        addItemLabel(item.get(), "", 26, 0.80f, kPlaceColour, kPlaceTag);
    }
    setItemLabel(item.get(), kTitleTag, shortenListTitle(row.entry.title));
    setItemLabel(item.get(), kAuthorTag, shownAuthor(row.entry.author));
    std::string place;
    if (row.learnedIn) {
        place = text(std::string("review_place_") + collectionName(*row.learnedIn));
    }
    setItemLabel(item.get(), kPlaceTag, place);
    return item;
}

void ReviewSence::openPoem(const PoemCatalogue::Entry& poem) {
    std::shared_ptr<Scene> scene;
    auto openWithReturn = [&](Route route, int arg) {
        return_route::set(route, Route::Review);
        scene = sceneFor(route, arg, true);
    };
    if (poem.quiz > 0) {
        openWithReturn(Route::GameSence401, poem.quiz);
    } else if (poem.trainer > 0) {
        openWithReturn(Route::GameSence51, poem.trainer);
    } else if (poem.poem.collection == Collection::Anthology) {
        openWithReturn(Route::Game120Detail, poem.poem.number);
    } else if (poem.poem.collection == Collection::Ancient) {
        openWithReturn(Route::Game630Detail, poem.poem.number);
    } else if (poem.level > 0) {
        // A poem only the timed game holds has no reader: its page of the level map.
        openWithReturn(Route::Game590Gate, timed::pageOfLevel(poem.level));
    }
    if (scene) {
        leaving_ = true;
        Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
    }
}

bool ReviewSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (hit(backButton_)) {
        keyback();
    }
    return true;
}

void ReviewSence::keyback() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(sceneFor(Route::Menu), TransitionKind::Fade, 1.0f);
}
