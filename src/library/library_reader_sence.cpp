/*
 * Shows one library text and lets a button switch it between two scripts. The row is read from the
 * database once, and show() fills the labels from it at the start and again after each tap, so
 * switching needs no further query.
 */
#include "library/library_reader_sence.h"

#include "app/game_util.h"
#include "app/navigator.h"
#include "library/library_queries.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"

using namespace stage;

int64_t LibraryReaderSence::id_ = 0;

std::shared_ptr<Scene> LibraryReaderSence::createScene(int id) {
    // Set before the scene is built, because init takes no arguments and reads the id from here.
    id_ = id;
    return buildScene<LibraryReaderSence>();
}

bool LibraryReaderSence::init() {
    if (!Screen::init()) {
        return false;
    }
    ResourcesDbSqliteManager db(Platform::get().files().resourceRoot() + "/");
    QueryResult rows = library::textRow(db, id_);
    // When no text has this id, the row keeps its initial state and the screen is still built.
    if (!rows.empty())
        row_ = std::move(rows[0]);
    addBackground("library_reader_bg.png");
    title_ = addLabel("", "Arial", 40, 50, 88, 0.5f);
    subtitle_ = addLabel("", "Arial", 26, 50, 83, 0.5f);
    author_ = addLabel("", "Arial", 28, 50, 78, 0.5f);
    body_ = addLabel("", "Arial", 30, 50, 48, 0.5f);
    body_->setDimensions(440, 0);
    for (Label* l : {title_, subtitle_, author_, body_})
        l->setTextColor(Color3B::black());
    auto button = Button::create("library_choice_btn.png", "library_choice_btn.png");
    button->setPosition(at(85, 94));
    applyScale(button.get(), 0.6f);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Widget*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::Ended)
            return;
        traditional_ = !traditional_;
        show();
    });
    script_ = add(std::move(button));
    // Must follow the creation of the labels and the button, since it writes to all of them.
    show();
    registerListeners();
    return true;
}

void LibraryReaderSence::show() {
    // The suffix selects the column: "body" in one script, "body_t" in the other. The dynasty name
    // is read without it and stays the same in both.
    const char* suffix = traditional_ ? "_t" : "";
    auto field = [&](const char* name) { return row_[std::string(name) + suffix]; };
    title_->setString(field("title"));
    subtitle_->setString(field("subtitle"));
    author_->setString(field("author") + " · " + row_["dynasty_name"]);
    body_->setString(field("body"));
    // The switch names the script it turns to.
    script_->setTitleText(text(traditional_ ? "library_simplified" : "library_traditional"));
}

void LibraryReaderSence::keyback() {
    GameUtil::playButtonEffect();
    Platform::get().director().replaceScene(sceneFor(Route::Library), TransitionKind::Fade, 1.0f);
}
