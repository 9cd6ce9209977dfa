/*
 * Shows one poem and starts its recitation while the screen is being set up. The scene factory
 * puts the poem number in a static, which the loading step, the audio file name and poemNumber
 * then read. init first loads the row into members, then builds the labels and text areas from
 * them. For a result list, storedResult repeats the search from the criteria in the settings store
 * rather than being handed one.
 */
#include "anthology/game120_detail_sence.h"

#include "anthology/anthology_queries.h"
#include "app/game_util.h"
#include "data/text_helpers.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/grade_criterion.h"
#include "reader/search_collection.h"
#include "reader/unknown_author.h"

using namespace stage;

namespace {

// The text to find is the four characters backslash, r, backslash, n, not a real carriage return
// and line feed.
const char* const kStoredLineBreak = "\\r\\n";

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

int Game120DetailSence::id = 1;

std::shared_ptr<Scene> Game120DetailSence::createScene(int poem) {
    // Must be set before the scene is built, because init loads the poem by this number.
    id = poem;
    return buildScene<Game120DetailSence>();
}

std::string Game120DetailSence::getShiMp3File(int poem) {
    // Poem 42 gets one zero and gives shi_042.mp3; from 100 on nothing is added, so 120 gives
    // shi_120.mp3.
    std::string pad = poem <= 9 ? "00" : poem <= 99 ? "0" : "";
    return "game120_shi/shi_" + pad + int2str(poem) + ".mp3";
}

Game120DetailSence::Game120DetailSence() : PoemReaderSence(kAnthologyReader) {}

Game120DetailSence::~Game120DetailSence() {
    delete db_;
}

bool Game120DetailSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::stopBackgroundMusic();
    // Owned by this screen and deleted in its destructor. When the base init fails, the pointer is
    // still null, which delete accepts.
    db_ = new ResourcesDbSqliteManager();
    loadPoem();

    buildTexts();
    buildPoemPanel();
    buildIntroPanel();

    resetPlayback();
    addControls();
    playShi();

    registerListeners();
    schedulePeriodic(0.1f);
    return true;
}

void Game120DetailSence::loadPoem() {
    QueryResult rows = anthology::searchPoem(*db_, id);
    // When no row is found, the text members stay empty and the screen is still built.
    if (rows.empty()) {
        return;
    }
    ContentRow& row = rows.front();
    title_ = row["D_TITLE"];
    kind_ = row["D_KIND"];
    author_ = row["D_AUTHOR"];
    poem_ = row["D_SHI"];
    intro_ = row["D_INTROSHI"];
}

void Game120DetailSence::buildTexts() {
    addBackground("game120_detail_bg.png");
    addTitle(title_, 50, 82);
    addLabel(shownAuthor(author_), "Arial", 50, 50, 75, 0.5f)->setTextColor(textColor_);
    formatInto(kindBuffer_, "(%s)", kind_.c_str());
    addLabel(kindBuffer_, "Arial", 30, 80, 75, 0.5f)->setTextColor(textColor_);
    Sprite* line = addSprite("game120_detail_line.png", 50, 33.5f, 1);
    line->setScale(W / kDesignWidth * 0.7f, H / kDesignHeight * 0.8f);
    line->setColor(textColor_);
}

// Each stored line break shows as an empty line; the area grows to hold the longest poem.
void Game120DetailSence::buildPoemPanel() {
    addPoemArea(PoemArea::linesOf(poem_, kStoredLineBreak), at(7.5f, 34.5f), Size(420, 270),
                Size(420, 2000), 50, Size(840, 4000));
}

void Game120DetailSence::buildIntroPanel() {
    std::string text = intro_;
    string_replace(text, kStoredLineBreak, "\n");
    addCommentaryArea(text, at(7.5f, 9), Size(420, 190), Size(420, 3000), 35, Size(840, 6000));
}

void Game120DetailSence::playShi() {
    recitation_.play(getShiMp3File(id));
}

void Game120DetailSence::pauseShi() {
    recitation_.pause();
}

void Game120DetailSence::resumeShi() {
    recitation_.resume();
}

void Game120DetailSence::stopShi() {
    recitation_.stop();
}

std::vector<int> Game120DetailSence::searchFromDb(int kindId, const std::string& author,
                                                  const std::string& title,
                                                  const std::string& verse) {
    return anthology::searchPoemIds(*db_, kindId, author, title, verse);
}

std::vector<int> Game120DetailSence::storedResult() {
    auto& store = settings();
    // The stored kind is read within 0 and the highest kind number. The matching ids then pass
    // through the stored grade criterion, as the search screen's own results pass through
    // keepGrade.
    return GradeCriterion::keepStored(
        *db_, kAnthologySearch.gradeKey,
        searchFromDb(
            store.getIntegerInRange("game120_user_typeid", 0, 0, anthology::lastKindNumber(*db_)),
            store.getStringForKey("game120_user_authorname"),
            store.getStringForKey("game120_user_titlename"),
            store.getStringForKey("game120_user_contentname")),
        Collection::Anthology);
}
