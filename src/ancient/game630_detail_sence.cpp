/*
 * Shows one poem and recites it, with four pages of commentary that share one panel. createScene
 * puts the poem's id in a static, init loads that row into strings and builds the widgets from
 * them, and the tabs then just swap the panel's text without another query. Moving to a
 * neighbouring poem needs the list of the last search, which storedResult rebuilds from the stored
 * search texts.
 */
#include "ancient/game630_detail_sence.h"

#include "ancient/ancient_queries.h"
#include "app/game_util.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/grade_criterion.h"
#include "reader/search_collection.h"
#include "reader/text_panel.h"
#include "reader/unknown_author.h"

using namespace stage;

namespace {

// The four commentary tabs by tag (1 to 4): their pictures, plain and lit.
struct Tab {
    const char* picture;
    const char* lit;
    float xPercent;
};
// A tab's tag is its index here plus one. updateDesLabel lists its columns in the same order, so
// the two must change together.
const Tab kTabs[4] = {
    {"game630_detail_thebtn_yiwen.png", "game630_detail_thebtn_yiwen_light.png", 20},
    {"game630_detail_thebtn_zhushi.png", "game630_detail_thebtn_zhushi_light.png", 40},
    {"game630_detail_thebtn_shangxi.png", "game630_detail_thebtn_shangxi_light.png", 60},
    {"game630_detail_thebtn_zuozhe.png", "game630_detail_thebtn_zuozhe_light.png", 80},
};

// The label's text box is twice its container: the label is drawn at half size.
constexpr float kLabelUnitsPerPoint = 2;

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

int Game630DetailSence::shiCiId = 1;

std::shared_ptr<Scene> Game630DetailSence::createScene(int poem) {
    // Set before the scene is built, because init reads it through loadPoem.
    shiCiId = poem;
    return buildScene<Game630DetailSence>();
}

Game630DetailSence::Game630DetailSence() : PoemReaderSence(kAncientReader) {}

Game630DetailSence::~Game630DetailSence() {
    // Still null when init stopped at Screen::init, which delete allows.
    delete db_;
}

bool Game630DetailSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    db_ = new ResourcesDbSqliteManager();
    textColor_ = Color3B::black();

    addBackground("game630_detail_bg.png");
    // Has to run before the build steps and playVoice, which take their texts and the clip's name
    // from the loaded strings.
    loadPoem();

    buildTexts();
    buildPoemArea();
    Sprite* upper = addSprite("game630_detail_line.png", 50.5f, 46, 1);
    upper->setScale(W / kDesignWidth * 0.82f, H / kDesignHeight * 0.1f);
    buildDescriptionArea();
    buildTabs();
    Sprite* lower = addSprite("game630_detail_line.png", 50.5f, 15.5f, 1);
    lower->setScale(W / kDesignWidth * 0.85f, H / kDesignHeight * 0.1f);

    // Needs the tab buttons and the description label, so both calls follow buildDescriptionArea
    // and buildTabs.
    markTab(1);
    updateDesLabel(1);

    resetPlayback();
    addControls();
    playVoice();

    registerListeners();
    schedulePeriodic(0.1f);
    return true;
}

void Game630DetailSence::loadPoem() {
    QueryResult rows = ancient::searchPoem(*db_, shiCiId);
    // Without a row the strings stay as they were, empty on a new screen, and init goes on.
    if (rows.empty()) {
        return;
    }
    const ContentRow& row = rows.front();
    filename_ = row["d_filename"];
    title_ = row["d_title"];
    author_ = row["d_name"];
    content_ = row["d_content"];
    yiwen_ = row["d_yiwen"];
    zhushi_ = row["d_zhushi"];
    shangxi_ = row["d_shangxi"];
    jianjie_ = row["d_jianjie"];
}

void Game630DetailSence::buildTexts() {
    addTitle(title_, 49, 85);
    addLabel(shownAuthor(author_), "Arial", 50, 49, 78, 0.5f)->setTextColor(textColor_);
}

// Each "#" of the stored text shows as an empty line; the area grows to hold the longest poem.
// Prose, whose "##" ends a paragraph, runs on in paragraphs.
void Game630DetailSence::buildPoemArea() {
    // The label's 820 x 1600 is twice the 410 x 800 content, because the label is drawn at half
    // size.
    PoemArea& area = addPoemArea(PoemArea::linesOf(content_, "#"), at(7.5f, 47), Size(410, 200),
                                 Size(410, 800), 49, Size(820, 1600));
    area.view()->setBounceEnabled(true);
    if (content_.find("##") != std::string::npos) {
        area.showParagraphs();
    }
}

void Game630DetailSence::buildDescriptionArea() {
    // Starts without text; the call hands back the label through desLabel_, which updateDesLabel
    // fills. For a content of 380 x 3000 the label's box is 760 x 6000.
    desScrollView_ = addCommentaryArea(
        "", at(10.5f, 21), Size(desViewWidth_, desViewHeight_),
        Size(desViewWidth_, desContentHeight_), 36,
        Size(desViewWidth_ * kLabelUnitsPerPoint, desContentHeight_ * kLabelUnitsPerPoint),
        &desLabel_);
    desScrollView_->setBounceEnabled(true);
}

void Game630DetailSence::buildTabs() {
    for (int tab = 1; tab <= 4; ++tab) {
        const Tab& t = kTabs[tab - 1];
        auto button = Button::create(t.picture, t.lit);
        button->setPosition(at(t.xPercent, 18));
        applyScale(button.get(), 0.7f);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) {
            onTypeButtonClicked(sender, type);
        });
        // The tag, 1 to 4, is what onTypeButtonClicked reads back to choose the page.
        tabs_[tab - 1] = add(std::move(button), 0, tab);
    }
}

void Game630DetailSence::markTab(int tab) {
    for (int i = 1; i <= 4; ++i) {
        const Tab& t = kTabs[i - 1];
        // The pressed picture is the lit one on all tabs, so the normal picture alone tells which
        // tab is chosen.
        tabs_[i - 1]->loadTextures(i == tab ? t.lit : t.picture, t.lit, "");
    }
}

void Game630DetailSence::onTypeButtonClicked(Widget* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    GameUtil::playButtonEffect();
    int tab = sender->getTag();
    markTab(tab);
    updateDesLabel(tab);
}

void Game630DetailSence::updateDesLabel(int tab) {
    // Kept in a local because columns holds its address until the text has been copied.
    const std::string jianjie = shownAuthorIntro(author_, jianjie_);
    const std::string* columns[4] = {&yiwen_, &zhushi_, &shangxi_, &jianjie};
    std::string text = "\n";
    // Any other tab number leaves just the leading empty line.
    if (tab >= 1 && tab <= 4) {
        text += *columns[tab - 1];
    }
    desLabel_->setString(text);
    // As tall as the page's text: no page is cut off, none scrolls on into blank paper.
    fitTextPanelToText(desScrollView_, desLabel_);
}

// The "::" in the body picks the free function; without it the method would call itself.
void Game630DetailSence::string_replace(std::string& text, const std::string& sequence,
                                        const std::string& replacement) {
    ::string_replace(text, sequence, replacement);
}

// The stored name "x" gives "gushici/x.mp3".
std::string Game630DetailSence::getVoiceFile(const std::string& name) const {
    return "gushici/" + name + ".mp3";
}

void Game630DetailSence::playVoice() {
    recitation_.play(getVoiceFile(filename_));
}

void Game630DetailSence::pauseVoice() {
    recitation_.pause();
}

void Game630DetailSence::resumeVoice() {
    recitation_.resume();
}

void Game630DetailSence::stopVoice() {
    recitation_.stop();
}

QueryResult Game630DetailSence::searchFromDb(std::string author, std::string title,
                                             std::string verse) {
    return ancient::searchPoems(*db_, author, title, verse);
}

// Runs the last search again from the stored texts, ordered by id, then lets keepStored apply the
// stored grade choice. The list follows the settings as they are now, so it can be empty or lack
// the poem shown.
std::vector<int> Game630DetailSence::storedResult() {
    auto& store = settings();
    std::vector<int> ids;
    for (ContentRow& row : searchFromDb(store.getStringForKey("game630_userInput_author"),
                                        store.getStringForKey("game630_userInput_shiming"),
                                        store.getStringForKey("game630_userInput_shiju"))) {
        ids.push_back(str2int(row["id"]));
    }
    return GradeCriterion::keepStored(*db_, kAncientSearch.gradeKey, ids, Collection::Ancient);
}
