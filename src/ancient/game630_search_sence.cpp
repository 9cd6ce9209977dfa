/*
 * Searches the ancient poems by author, title, verse and grade, and lists what matches. The search
 * button does not refill the list: it stores the criteria and fades to a fresh scene, whose init
 * reads them back, queries, filters by grade and fills results_. The list's rows are then made on
 * request from results_, and poemAt turns a list position back into a poem's id.
 */
#include "ancient/game630_search_sence.h"

#include <set>

#include "ancient/ancient_queries.h"
#include "app/game_util.h"
#include "data/text_helpers.h"
#include "reader/list_row.h"
#include "reader/poem_text.h"
#include "reader/unknown_author.h"

using namespace stage;

namespace {

// Tags of a row's two labels, by which resultRow finds them again in a reused row.
enum ItemLabel { kItemTitle = 1, kItemAuthor = 2 };

}  // namespace

std::shared_ptr<Scene> Game630SearchSence::createScene() {
    return buildScene<Game630SearchSence>();
}

Game630SearchSence::Game630SearchSence() : PoemSearchSence(kAncientSearch) {}

bool Game630SearchSence::init() {
    if (!PoemSearchSence::init()) {
        return false;
    }
    addBackground("game630_search_bg.png");
    addSprite("game630_search_title.png", 50, 86, 0.4f);
    addCaption("game630_author", 74);
    authorBox_ = addCriterionBox(collection_.author, 38, 74);
    addCaption("game630_shiming", 67);
    titleBox_ = addCriterionBox(collection_.title, 38, 67);
    addCaption("game630_shiju", 60);
    verseBox_ = addCriterionBox(collection_.verse, 38, 60);
    backButton_ = addButton("game630_search_btn_back.png", "game630_search_btn_back_light.png", 72,
                            kBackButton);
    searchButton_ = addButton("game630_search_btn_search.png",
                              "game630_search_btn_search_light.png", 62, kSearchButton);
    addGradeCriterion();

    // Queries with the stored texts, not with what the boxes hold, so the list matches the
    // criteria last stored.
    QueryResult rows = searchFromDb(storedText(collection_.author), storedText(collection_.title),
                                    storedText(collection_.verse));
    buildResultList(keptByGrade(std::move(rows)));
    // Comes after buildResultList, since a position means nothing before the rows are there.
    jumpToStoredPosition();

    addCountLabel();

    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void Game630SearchSence::addCaption(const char* key, float yPercent) {
    addLabel(text(key), "Arial", 36, 16, yPercent, 0.5f)->setTextColor(Color3B::black());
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
    addResultList();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Keys start at 1: rows[0] is position 1. resultRow therefore adds 1 to its index, while
        // poemAt looks up its position as given.
        results_[int(i) + 1] = rows[i];
    }
    showResults();
}

// A reused row is refilled.
std::shared_ptr<Widget> Game630SearchSence::resultRow(ssize_t index,
                                                      std::shared_ptr<Widget> reuse) {
    auto found = results_.find(int(index) + 1);
    // For an index without a row, the widget passed in goes back unchanged, and that may be null.
    if (found == results_.end()) {
        return reuse;
    }
    const ContentRow& row = found->second;
    std::string title = shortenListTitle(row["d_title"]);
    // Both labels must accept their new text. If either does not, or there is no row to reuse, a
    // new item is built below.
    if (reuse && setItemLabel(reuse.get(), kItemTitle, title) &&
        setItemLabel(reuse.get(), kItemAuthor, shownAuthor(row["d_name"]))) {
        return reuse;
    }
    auto item = itemWithButton(collection_.itemPicture, collection_.itemPressed);
    Size size = item->getContentSize();
    auto icon = Sprite::create("game630_search_listitem_icon.png");
    icon->setPosition(Vec2(size.width * 0.08f, size.height * 0.5f));
    icon->setScale(0.45f);
    item->add(std::move(icon));
    addItemLabel(item.get(), title, 44, 0.18f, Color3B::black(), kItemTitle);
    addItemLabel(item.get(), shownAuthor(row["d_name"]), 44, 0.72f, Color3B::black(), kItemAuthor);
    return item;
}

// Gives nothing for a position outside the list, such as 0.
std::optional<int> Game630SearchSence::poemAt(int position) const {
    auto row = results_.find(position);
    if (row == results_.end()) {
        return std::nullopt;
    }
    return str2int(row->second["id"]);
}

QueryResult Game630SearchSence::searchFromDb(std::string author, std::string title,
                                             std::string verse) {
    return ancient::searchPoems(*db_, author, title, verse);
}

// Drops the rows whose id keepGrade leaves out, and keeps the order of the rest: with ids 3, 7, 9
// and 3, 9 kept, the middle row goes.
QueryResult Game630SearchSence::keptByGrade(QueryResult rows) const {
    std::vector<int> ids;
    for (ContentRow& row : rows) {
        ids.push_back(str2int(row["id"]));
    }
    const std::vector<int> kept = keepGrade(ids);
    // Equal counts are taken to mean that nothing was dropped, so the rows go back as they came.
    if (kept.size() == ids.size()) {
        return rows;
    }
    const std::set<int> wanted(kept.begin(), kept.end());
    QueryResult out;
    for (size_t i = 0; i < rows.size(); ++i) {
        // ids[i] belongs to rows[i] and was read before any row was moved from.
        if (wanted.count(ids[i])) {
            out.push_back(std::move(rows[i]));
        }
    }
    return out;
}

void Game630SearchSence::onButtonClicked(Widget* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    switch (sender->getTag()) {
        case kSearchButton: {
            GameUtil::playButtonEffect();
            // Must precede createScene, because the new scene's init searches with the stored
            // criteria.
            storeCriteria();
            fadeTo(createScene());
            break;
        }
        case kBackButton:
            keyback();
            break;
        default:
            break;
    }
}
