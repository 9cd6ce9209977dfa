/*
 * Runs the library's search screen. Stored settings fill the boxes and choices, a search turns
 * these into a list of ids, and the list widget then asks for rows by position, which are read
 * from the database in pages and kept until the next search. Tapping a result looks its text up
 * again to decide which reader opens.
 */
#include "library/library_sence.h"

#include "app/back_to_gate.h"
#include "app/game_util.h"
#include "app/navigator.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"
#include "reader/search_box.h"

using namespace stage;

namespace {

constexpr size_t kPage = 50;
// The row picture's size, kept when the picture is missing so rows still take touches.
const Size kRowSize(460, 64);
const SearchBoxLook kBox{Size(330, 60), "game120_search_editbox.png", 10};

}  // namespace

std::shared_ptr<Scene> LibrarySence::createScene() {
    return buildScene<LibrarySence>();
}

bool LibrarySence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    db_ = std::make_unique<ResourcesDbSqliteManager>(Platform::get().files().resourceRoot() + "/");
    // Checked once for the life of the screen; search() relies on the answer instead of trying the
    // file each time.
    available_ = library::available(*db_);
    addBackground("library_bg.png");
    addCriteria();
    addSearchButton();
    addResultList();
    countLabel_ = addLabel("", "Arial", 30, 50, 60, 0.5f);
    countLabel_->setTextColor(Color3B::black());
    // Comes after the boxes, list and count label are made, because it uses them all. It repeats
    // the last stored search, or lists everything when no criterion is set.
    search();
    registerListeners();
    return true;
}

void LibrarySence::addCriteria() {
    SettingsStore& s = Platform::get().settings();
    authorBox_ = addBox("library_author", "library_author", kAuthorBox, 86);
    titleBox_ = addBox("library_title", "library_title", kTitleBox, 80);
    textBox_ = addBox("library_text", "library_text", kTextBox, 74);
    for (Choice* c : {&dynasty_, &form_}) {
        c->names = {text("library_any")};
        // A name's position in this list is also the number that search() passes as the criterion.
        // The table therefore has to number its entries 1, 2, 3 and so on without gaps, with 0
        // left for "any".
        for (ContentRow& row : library::names(*db_, c->table)) {
            c->names.push_back(row["name"]);
        }
        // The range keeps the stored number a valid index into names. If the table yields no
        // names, only 0 is left.
        c->value = s.getIntegerInRange(c->key, 0, 0, int(c->names.size()) - 1);
    }
    addChoice(dynasty_, 22);
    addChoice(form_, 50);
}

EditBox* LibrarySence::addBox(const char* captionKey, const char* storedKey, int tag, float y) {
    addLabel(text(captionKey), "Arial", 32, 14, y, 0.5f)->setTextColor(Color3B::black());
    // The box starts with the stored text, so the first search in init already sees it.
    auto box = makeSearchBox(kBox, 40, text("library_any"), this,
                             Platform::get().settings().getStringForKey(storedKey));
    box->setPosition(at(55, y));
    applyScale(box.get(), 0.5f);
    return add(std::move(box), 0, tag);
}

// A tap moves to the next name, after the last back to any.
void LibrarySence::addChoice(Choice& choice, float x) {
    auto button = Button::create("library_choice_btn.png", "library_choice_btn.png");
    button->setTitleText(choice.names[size_t(choice.value)]);
    button->setPosition(at(x, 67));
    applyScale(button.get(), 0.75f);
    button->setTouchEnabled(true);
    // The listener holds the choice by reference, so it must outlive the button. The two members
    // passed here do; a local Choice would not.
    button->addTouchEventListener([this, &choice](Widget*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::Ended)
            return;
        // With four names the value runs 1, 2, 3 and back to 0. The results stay as they are until
        // the search button is tapped.
        choice.value = (choice.value + 1) % int(choice.names.size());
        choice.button->setTitleText(choice.names[size_t(choice.value)]);
    });
    choice.button = add(std::move(button));
}

void LibrarySence::addSearchButton() {
    auto button = Button::create("library_search_btn.png", "library_search_btn_light.png");
    button->setPosition(at(80, 67));
    applyScale(button.get(), 0.75f);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Widget*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::Ended)
            return;
        GameUtil::playButtonEffect();
        // Criteria are stored here and not on each edit, so changes that were never searched for
        // are forgotten when the screen is left.
        storeCriteria();
        search();
    });
    add(std::move(button), 0, kSearchButton);
}

void LibrarySence::addResultList() {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContentSize(Size(460, 440));
    list->setPosition(at(50, 30));
    applyScale(list.get(), 1);
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        if (type == ListView::EventType::SelectedItemEnd) {
            open(size_t(sender->getCurSelectedIndex()));
        }
    });
    list_ = add(std::move(list));
    // This button exists only to measure the picture, as the list is given one size for its rows.
    Size rowSize = Button::create("library_listitembg.png")->getContentSize();
    if (rowSize.width <= 0 || rowSize.height <= 0)
        rowSize = kRowSize;
    list_->setDataSource(0, rowSize, [this](ssize_t index, std::shared_ptr<Widget> reuse) {
        return resultRow(index, std::move(reuse));
    });
}

// Without a readable library the screen says so in one line and stays empty.
void LibrarySence::search() {
    if (!available_) {
        countLabel_->setString(text("library_missing"));
        return;
    }
    library::Criteria c{authorBox_->getText(), titleBox_->getText(), textBox_->getText(),
                        dynasty_.value, form_.value};
    ids_ = library::searchIds(*db_, c);
    // Rows are keyed by their position in the result, not by text id. Old ones must go before the
    // list reloads, or position 0 would still show the previous search's first text.
    rows_.clear();
    list_->reloadData(ssize_t(ids_.size()));
    countLabel_->setString(
        formatInto(nameBuffer_, text("library_count").c_str(), int(ids_.size())));
}

void LibrarySence::storeCriteria() {
    SettingsStore& s = Platform::get().settings();
    s.setStringForKey("library_author", authorBox_->getText());
    s.setStringForKey("library_title", titleBox_->getText());
    s.setStringForKey("library_text", textBox_->getText());
    s.setIntegerForKey(dynasty_.key, dynasty_.value);
    s.setIntegerForKey(form_.key, form_.value);
}

// Gives the row at a position of the result, reading its page on first use. Null means that the
// position is past the end or its row could not be read. The pointer stays valid while further
// pages are added, since std::map does not move its elements, but not beyond the next search.
const ContentRow* LibrarySence::rowAt(size_t index) {
    if (index >= ids_.size())
        return nullptr;
    if (!rows_.count(index)) {
        // Integer division finds the start of the page: position 137 gives 100, so ids 100 to 149
        // are read, or fewer at the end of the result.
        const size_t first = index / kPage * kPage;
        std::vector<int64_t> page(ids_.begin() + ptrdiff_t(first),
                                  ids_.begin() + ptrdiff_t(std::min(ids_.size(), first + kPage)));
        QueryResult rows = library::listRows(*db_, page);
        // Matching rows to positions by counting works only while the page's ids and the rows of
        // listRows are both in id order and each id still has its row.
        for (size_t i = 0; i < rows.size(); ++i)
            rows_[first + i] = std::move(rows[i]);
    }
    auto found = rows_.find(index);
    return found == rows_.end() ? nullptr : &found->second;
}

// Title · author · the line the text criterion found with the find marked, cut to what a
// row holds.
std::shared_ptr<Widget> LibrarySence::resultRow(ssize_t index, std::shared_ptr<Widget> reuse) {
    const ContentRow* row = rowAt(size_t(index));
    if (!row)
        return reuse;
    const std::string& text = textBox_->getText();
    const std::string line =
        library::rowText((*row)["title"], (*row)["author"],
                         library::markMatch(library::matchingLine((*row)["body"], text), text));
    // A row widget that scrolled away is recycled by replacing its text. The label number 1 must
    // match the one given to addItemLabel below.
    if (reuse && setItemLabel(reuse.get(), 1, line))
        return reuse;
    auto item = itemWithButton("library_listitembg.png", "library_listitembg_light.png");
    if (item->getContentSize().width <= 0)
        item->setContentSize(kRowSize);
    addItemLabel(item.get(), line, 32, 0.04f, Color3B::black(), 1);
    return item;
}

// A text of our own collections opens in their reader, the rest in the library's.
void LibrarySence::open(size_t index) {
    // The flag is never cleared, so further taps during the fade cannot start a second scene
    // change.
    if (opening_ || index >= ids_.size())
        return;
    QueryResult row = library::textRow(*db_, ids_[index]);
    if (row.empty())
        return;
    // Set only once the row has been found; a failed lookup leaves the list open to another tap.
    opening_ = true;
    GameUtil::playButtonEffect();
    const std::string curated = row[0]["curated"];
    const int curatedId = str2int(row[0]["curated_id"]);
    // The two curated readers take the id within their own collection, the library's reader takes
    // the library id. A text with curated "ancient" and curated_id 12 opens Game630Detail with 12,
    // whatever its id here.
    std::shared_ptr<Scene> next = curated == "anthology" ? sceneFor(Route::Game120Detail, curatedId)
                                  : curated == "ancient"
                                      ? sceneFor(Route::Game630Detail, curatedId)
                                      : sceneFor(Route::LibraryReader, int(ids_[index]));
    Platform::get().director().replaceScene(std::move(next), TransitionKind::Fade, 1.0f);
}

void LibrarySence::keyback() {
    backToGate(TransitionKind::Fade);
}
