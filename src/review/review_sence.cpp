/*
 * Shows the review lists and leads the learner through the day's round. init() reads the record,
 * passes the steps already done, then lays the page out from top to bottom, each part claiming its
 * height through take(). Opening a poem replaces this scene, so the round is saved to the settings
 * first and a new ReviewSence picks it up. The static roundStepOpened_ tells that new screen
 * whether to go on by itself. Once leaving_ is set, touches, the back key and a pending step no
 * longer start another change of scene.
 */
#include "review/review_sence.h"

#include <algorithm>

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/poem_text.h"
#include "reader/unknown_author.h"
#include "record/calendar_day.h"
#include "record/the_record.h"
#include "review/review_layout.h"
#include "timed/timed_levels.h"

using namespace stage;
using namespace review_layout;

namespace {

const char* const kRowPicture = "review_listitem.png";
const char* const kRowPressed = "review_listitem_light.png";
enum RowTag { kTitleTag = 1, kAuthorTag = 2, kPlaceTag = 3, kRecallTag = 4, kRecallBarTag = 5 };

// The result points into `rows`, so it is good only until that list is read again. Null means the
// poem is not listed.
const ReviewRow* rowOf(const std::vector<ReviewRow>& rows, const PoemRef& poem) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const ReviewRow& r) { return r.entry.poem == poem; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// Static because the screen that opens a step is not the one that returns from it. It starts false
// with the app, so a stored round then waits for the start button.
bool ReviewSence::roundStepOpened_ = false;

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
    const bool passed = settleRound();
    // settleRound() may have stored a review, which changes what is due, so the lists are read
    // again before anything is drawn from them.
    if (passed) {
        readRecord();
    }
    // The round goes on by itself only if the learner comes from a step and that step is done.
    // Coming back with the poem unfinished stays on this page.
    const bool walking = passed && roundStepOpened_;
    roundStepOpened_ = false;
    top_ = kPageTop;
    addStartButton();
    addRoundLine();
    addStreak();
    // Has to come after the parts above, because it shares out the height left below top_.
    const std::array<int, 4> rows = visibleRows();
    addSection({"review_today", "review_today_empty", &lists_.today, rows[0], false});
    addSection({"review_due", "review_due_empty", &lists_.due, rows[1], false});
    addSection(
        {"review_favourites", "review_favourites_empty", &lists_.favourites, rows[2], false});
    addSection({"review_learned", "review_learned_empty", &lists_.learned, rows[3], true});
    addWeekChart();
    registerListeners();
    schedulePeriodic(kPeriod);
    if (walking && !round_.finished()) {
        scheduleOnce([this](float) { openRoundStep(); }, kRoundPause, "round_step");
    }
    return true;
}

void ReviewSence::readRecord() {
    PoemCatalogue catalogue(db_, *texts_);
    // Taken once per reading, so the lists, the streak and the chart agree on the day even if
    // midnight passes meanwhile.
    today_ = calendar_day::today();
    // The sections keep pointers into lists_ and the row count of the moment they are built, so
    // the lists are read before addSection().
    lists_ = readReviewLists(theRecord(), catalogue, today_);
    days_ = LearningDays(theRecord().learningDays());
    weeks_ = learnedPerWeek(theRecord().firstLearnedDays(), today_);
}

// ------------------------------------------------------------------ the day's round

bool ReviewSence::settleRound() {
    round_ = DailyRound::load(Platform::get().settings().getStringForKey(DailyRound::kSettingsKey),
                              today_);
    bool passed = false;
    // The order of the tests matters: current() indexes the poems and needs a round that is active
    // and not finished. Several steps can be passed in one go, for instance when their poems were
    // reviewed outside the round.
    while (round_.active() && !round_.finished() && stepDone(rowOf(lists_.due, round_.current()))) {
        round_.advance();
        passed = true;
    }
    if (passed) {
        saveRound();
    }
    return passed;
}

// Besides answering, this can write to the record, so call it only for the current step of the
// round.
bool ReviewSence::stepDone(const ReviewRow* row) {
    // No longer due: reviewed (here or elsewhere), or gone from the content.
    if (!row) {
        return true;
    }
    // A poem with no game is reviewed by hearing it to its end in the round.
    if (row->entry.quiz > 0 || row->entry.trainer > 0 || row->entry.level > 0) {
        // A poem with a game that is still due is not done; its step passes once the poem has left
        // the due list.
        return false;
    }
    for (EventKind kind : theRecord().eventsSince(row->entry.poem, round_.openedAfter())) {
        if (kind == EventKind::Heard) {
            // The hearing is stored once more with kHeardInRound as its detail, which sets it
            // apart from a plain hearing. Returning at once keeps it to one such event per step,
            // however often the poem was heard.
            recordEvent(row->entry.poem, row->entry.poem.collection, EventKind::Heard,
                        schedule::kHeardInRound);
            return true;
        }
    }
    return false;
}

void ReviewSence::startRound() {
    // A round under way goes on at its step. Only a missing or finished one is replaced by the
    // poems due now, and with none due the button has no further effect.
    if (!round_.active() || round_.finished()) {
        std::vector<PoemRef> due = duePoems(lists_);
        if (due.empty()) {
            return;
        }
        round_ = DailyRound::start(std::move(due), today_, theRecord().lastEventId());
    }
    openRoundStep();
}

void ReviewSence::openRoundStep() {
    // The step after a finished one is opened by a timer, so the learner may have opened a poem or
    // gone back in the meantime.
    if (leaving_) {
        return;
    }
    const ReviewRow* row = nullptr;
    // Passes over poems that are no longer due and leaves `row` at the first that still is.
    // finished() is asked first because current() would read past the end after the last step.
    while (!round_.finished() && !(row = rowOf(lists_.due, round_.current()))) {
        round_.advance();
    }
    // Every remaining poem was passed over, so the round is saved as finished and the page stays.
    if (!row) {
        saveRound();
        return;
    }
    // The last event id is taken before the poem's screen opens, so whatever is recorded there
    // comes after it and stepDone() can find it. Saving has to follow this line, or the next
    // screen would load the old id.
    round_.open(theRecord().lastEventId());
    saveRound();
    std::shared_ptr<Scene> scene = sceneOfPoem(row->entry);
    if (!scene) {
        return;
    }
    // Where the round stands, over the poem's own screen.
    std::string step = text("review_round_step");
    string_replace(step, "%k", int2str(round_.step()));
    string_replace(step, "%n", int2str(round_.total()));
    auto label = Label::createWithSystemFont(step, "Arial", kLineFontSize);
    label->setTextColor(kPlaceColour);
    label->setPosition(at(50, kRoundStepY));
    applyScale(label.get(), 0.5f);
    // The label belongs to the new scene and not to this page, which is about to be replaced.
    scene->addChild(std::move(label), kOverEverything);
    leaving_ = true;
    roundStepOpened_ = true;
    Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
}

void ReviewSence::saveRound() {
    Platform::get().settings().setStringForKey(DailyRound::kSettingsKey, round_.stored());
}

// ------------------------------------------------------------------ layout

float ReviewSence::take(float height) {
    const float middle = top_ + height / 2;
    top_ += height;
    return 100 * (kDesignHeight - middle) / kDesignHeight;
}

std::array<int, 4> ReviewSence::visibleRows() const {
    // What the sections need beyond their rows, and the rows that fit under it.
    const std::array<size_t, 4> sizes = {lists_.today.size(), lists_.due.size(),
                                         lists_.favourites.size(), lists_.learned.size()};
    // Without a round line top_ is 96 + 64 + 44 = 204 here, so 204 + 136 + 84 = 424 is fixed and
    // 290 / 46 leaves 6 rows. Lists of 1, 10, 2 and 20 poems first get one row each, and the due
    // list takes the other two: 1, 3, 1, 1.
    const float fixed = top_ + 4 * kHeaderHeight + kChartHeight;
    // At least four, so that no section with poems is left without a row on a crowded page.
    int room = std::max(4, int((kPageBottom - fixed) / kRowHeight));
    std::array<int, 4> rows{};
    for (size_t i = 0; i < 4; ++i) {
        rows[i] = sizes[i] > 0 ? 1 : 0;
        room -= rows[i];
    }
    // The rest to the due poems first, then the learned, then the favourites.
    for (size_t i : {1u, 3u, 2u}) {
        // A section gets no more rows than it has poems. The upper bound is held at zero or above
        // because std::clamp needs it not to be less than the lower one.
        const int more = std::clamp(int(sizes[i]) - rows[i], 0, std::max(0, room));
        rows[i] += more;
        room -= more;
    }
    return rows;
}

void ReviewSence::addStartButton() {
    const float y = take(kStartHeight);
    startButton_ = addSprite("btn_review_start.png", 50, y, kStartScale);
    addLabel(text("review_start"), "Arial", kStartFontSize, 50, y, 0.5f, 1)
        ->setTextColor(kPaperColour);
}

void ReviewSence::addRoundLine() {
    // Without a round no height is taken, and the parts below move up.
    if (!round_.active()) {
        return;
    }
    std::string line;
    if (round_.finished()) {
        line = text("review_round_done");
        string_replace(line, "%d", int2str(round_.total()));
    } else {
        line = text("review_round_step");
        string_replace(line, "%k", int2str(round_.step()));
        string_replace(line, "%n", int2str(round_.total()));
    }
    addLabel(line, "Arial", kLineFontSize, 50, take(kLineHeight), 0.5f)->setTextColor(kPlaceColour);
}

void ReviewSence::addSection(const Section& section) {
    // The number goes in by text, so no text of "strings.plist" is ever a printf format.
    std::string line = text(section.countKey);
    string_replace(line, "%d", int2str(int(section.rows->size())));
    addLabel(line, "Arial", kCountFontSize, 50, take(kHeaderHeight), 0.5f)->setTextColor(kInk);
    if (section.rows->empty()) {
        addLabel(text(section.emptyKey), "Arial", kLineFontSize, 50, take(kLineHeight), 0.5f)
            ->setTextColor(kHintColour);
        return;
    }
    // The last row needs no margin below it: 3 rows take 3 * 46 - 2 = 136. The margin is added
    // again when the height is taken, to part the list from the next section.
    const float height = section.visibleRows * kRowHeight - kRowMargin;
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(Size(kListWidth, height));
    applyScale(list.get(), 1);
    list->setItemsMargin(kRowMargin);
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->setPosition(at(50, take(height + kRowMargin)));
    // The Section is a temporary of init() and is gone when the callbacks run, so they capture its
    // pointer into lists_, a member of this screen.
    const std::vector<ReviewRow>* rows = section.rows;
    const bool recall = section.showRecall;
    // One item is built only to be measured; the list uses its size for all rows.
    const Size rowSize = itemWithButton(kRowPicture, kRowPressed)->getContentSize();
    list->setDataSource(ssize_t(rows->size()), rowSize,
                        [this, rows, recall](ssize_t index, std::shared_ptr<Widget> reuse) {
                            return poemRow((*rows)[size_t(index)], recall, std::move(reuse));
                        });
    list->addEventListener([this, rows](ListView* sender, ListView::EventType type) {
        const ssize_t index = sender->getCurSelectedIndex();
        // The list reports its selections apart from onTouchBegan(), so it has to check leaving_
        // and calendar_ itself, or a tap could open a poem under the calendar.
        if (type != ListView::EventType::SelectedItemEnd || index < 0 ||
            size_t(index) >= rows->size() || leaving_ || calendar_) {
            return;
        }
        GameUtil::playButtonEffect();
        openPoem((*rows)[size_t(index)].entry);
    });
    add(std::move(list));
}

std::shared_ptr<Widget> ReviewSence::poemRow(const ReviewRow& row, bool showRecall,
                                             std::shared_ptr<Widget> reuse) {
    std::shared_ptr<Widget> item = std::move(reuse);
    // Labels are added only to a new item, while their texts are set below in every case, even an
    // empty place, so a reused item keeps nothing of its former poem.
    if (!item) {
        item = itemWithButton(kRowPicture, kRowPressed);
        addItemLabel(item.get(), "", 36, 0.04f, kInk, kTitleTag);
        // With a recall bar the author and the place move left, since the bar starts at 0.74 of
        // the row's width.
        addItemLabel(item.get(), "", 30, showRecall ? 0.42f : 0.58f, kInk, kAuthorTag);
        addItemLabel(item.get(), "", 26, showRecall ? 0.56f : 0.80f, kPlaceColour, kPlaceTag);
        if (showRecall) {
            addRecallBar(item.get(), kRecallTag, kRecallBarTag);
        }
    }
    setItemLabel(item.get(), kTitleTag, shortenListTitle(row.entry.title));
    setItemLabel(item.get(), kAuthorTag, shownAuthor(row.entry.author));
    std::string place;
    if (row.learnedIn) {
        // The key is put together from the collection's name, so a new collection also needs its
        // own text.
        place = text(std::string("review_place_") + collectionName(*row.learnedIn));
    }
    setItemLabel(item.get(), kPlaceTag, place);
    if (showRecall) {
        std::string recall = text("review_recall");
        // Rounded to the nearest whole percent, so 0.916 shows as 92, while the bar gets the exact
        // value. A missing recall counts as 0.
        const int percent = int(std::lround(100 * row.recall.value_or(0)));
        string_replace(recall, "%d", int2str(percent));
        setRecallBar(item.get(), kRecallTag, kRecallBarTag, recall, row.recall.value_or(0));
    }
    return item;
}

// ------------------------------------------------------------------ moving on

std::shared_ptr<Scene> ReviewSence::sceneOfPoem(const PoemCatalogue::Entry& poem) {
    std::shared_ptr<Scene> scene;
    auto openWithReturn = [&](Route route, int arg) {
        // Set before the scene is built, so the way back is known to a screen that asks for it
        // while being made.
        return_route::set(route, Route::Review);
        scene = sceneFor(route, arg, true);
    };
    // The first match wins: quiz, trainer, the collection's reader, then the level map. A poem
    // with both a quiz and a level opens the quiz, and one that fits none gives null.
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
    return scene;
}

void ReviewSence::openPoem(const PoemCatalogue::Entry& poem) {
    // leaving_ is set only when there is a scene to go to, so a poem without one leaves the page
    // usable.
    if (auto scene = sceneOfPoem(poem)) {
        leaving_ = true;
        Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
    }
}

bool ReviewSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (leaving_) {
        return true;
    }
    // An open calendar takes the touch wherever it lands, so closing it cannot also press a button
    // underneath.
    if (calendar_) {
        closeCalendar();
    } else if (hit(backButton_)) {
        keyback();
    } else if (hit(startButton_)) {
        GameUtil::playButtonEffect();
        buttonScale(startButton_);
        startRound();
    } else if (hit(streakRow_)) {
        GameUtil::playButtonEffect();
        showCalendar();
    }
    return true;
}

void ReviewSence::keyback() {
    if (leaving_) {
        return;
    }
    // With the calendar open the first press only closes it, and the next one leaves for the menu.
    // The round needs no saving here, because its changes are stored where they are made.
    if (calendar_) {
        closeCalendar();
        return;
    }
    leaving_ = true;
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(sceneFor(Route::Menu), TransitionKind::Fade, 1.0f);
}
