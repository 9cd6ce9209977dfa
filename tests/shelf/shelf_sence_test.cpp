#include "shelf/shelf_sence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ancient/game630_detail_sence.h"
#include "anthology/game120_detail_sence.h"
#include "app/navigator.h"
#include "platform/scene/label.h"
#include "platform/scene/sprite.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"
#include "quiz/game_sence401.h"
#include "reader/poem_reader_sence.h"
#include "reader/reader_pinyin.h"
#include "record/calendar_day.h"
#include "record/the_record.h"
#include "support/app_fixture.h"

using namespace stage;

namespace {

// The fixture's shelf (tools/fixture/make_fixture.py): 一年级上 holds 江南
// (ancient 2), 静夜思 (ancient 3, the same as anthology 1) and 登鹳雀楼
// (anthology 2, quiz poem 3); 一年级下 holds 春晓 (ancient 1); 二年级下's
// only text names a poem the collection lacks.
class ShelfSenceTest : public AppFixture {
  protected:
    ShelfSence* openShelf() {
        if (!session_) {
            start(fixtureDir(), kEpoch);
        }
        settings().setIntegerForKey("appUseTime_new", 1);
        if (!screen<ShelfSence>() && !screen<PoemReaderSence>()) {
            EXPECT_TRUE(waitForScreen("MenuSence"));
        }
        director().replaceScene(sceneFor(Route::Shelf), TransitionKind::Fade, 1.0f);
        session().frame();
        EXPECT_TRUE(waitForScreen("ShelfSence"));
        return screen<ShelfSence>();
    }

    std::vector<const Node*> all(const char* picture = nullptr) {
        std::vector<const Node*> out;
        collect(director().getRunningScene(), picture, out);
        return out;
    }
    static void collect(const Node* node, const char* picture, std::vector<const Node*>& out) {
        if (!node->isVisible()) {
            return;
        }
        auto* s = dynamic_cast<const Sprite*>(node);
        auto* b = dynamic_cast<const Button*>(node);
        if (!picture || (s && s->getPictureName() == picture) ||
            (b && b->normalPicture() == picture)) {
            out.push_back(node);
        }
        for (auto& child : node->getChildren()) {
            collect(child.get(), picture, out);
        }
    }
    bool shows(const std::string& text) {
        for (const Node* n : all()) {
            if (auto* l = dynamic_cast<const Label*>(n); l && l->getString() == text) {
                return true;
            }
        }
        return false;
    }
    // The titles of the shown volume's texts whose done mark shows.
    std::vector<std::string> markedRows() {
        std::vector<std::string> out;
        for (const Node* mark : all("mark_done.png")) {
            for (auto& sibling : mark->getParent()->getChildren()) {
                if (auto* l = dynamic_cast<const Label*>(sibling.get());
                    l && l->getString().find(" · ") != std::string::npos) {
                    out.push_back(l->getString());
                }
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> titles(const ShelfVolume& v) {
        std::vector<std::string> out;
        for (const ShelfText& t : v.texts) {
            out.push_back(t.title);
        }
        return out;
    }
};

TEST_F(ShelfSenceTest, TheMenuSealOpensTheVolumesWithTheirTextsInTextbookOrder) {
    startToMenu();
    ASSERT_TRUE(session().tapNode("yszc_btn_ok.png"));
    session().wait(0.5);
    ASSERT_TRUE(session().tapNode("menu_shelf.png"));
    ASSERT_TRUE(waitForScreen("ShelfSence"));
    ShelfSence* shelf = screen<ShelfSence>();
    ASSERT_EQ(shelf->volumes().size(), 2u)
        << "a volume with no text the collections hold is left out";
    EXPECT_EQ(shelf->volumes()[0].name, "一年级上");
    EXPECT_EQ(shelf->volumes()[1].name, "一年级下");
    EXPECT_EQ(shelf->shownVolume(), 0) << "nothing stored: the first volume";
    EXPECT_EQ(titles(shelf->volumes()[0]),
              (std::vector<std::string>{"江南", "静夜思", "登鹳雀楼"}));
    for (const char* row : {"江南 · 佚名", "静夜思 · 李白", "登鹳雀楼 · 王之涣", "古诗二首",
                            "日积月累", "已学 0 / 3", "已学 0 / 1"}) {
        EXPECT_TRUE(shows(row)) << row;
    }
    ASSERT_TRUE(session().tapNode("一年级下"));
    EXPECT_EQ(shelf->shownVolume(), 1);
    EXPECT_TRUE(shows("春晓 · 孟浩然"));
    EXPECT_FALSE(shows("江南 · 佚名"));
    session().key(6);
    EXPECT_TRUE(waitForScreen("MenuSence"));
    EXPECT_EQ(settings().getIntegerForKey(ShelfSence::kVolumeKey), 2) << "kept on the way out";
}

TEST_F(ShelfSenceTest, TheStoredVolumeOpensAndADamagedOrMissingOneOpensTheFirst) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> store;
        int shown;
    };
    auto number = [](int n) {
        return [n](SettingsStore& s) { s.setIntegerForKey(ShelfSence::kVolumeKey, n); };
    };
    auto text = [](const char* t) {
        return [t](SettingsStore& s) { s.setStringForKey(ShelfSence::kVolumeKey, t); };
    };
    const Case cases[] = {
        {"nothing stored", [](SettingsStore&) {}, 0},
        {"一年级下", number(2), 1},
        {"一年级上", number(1), 0},
        {"a volume without a text the collections hold", number(4), 0},
        {"past the last volume", number(19), 0},
        {"negative", number(-3), 0},
        {"a text", text("二"), 0},
        {"digits as text", text("2x"), 0},
    };
    start(fixtureDir(), kEpoch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store(settings());
        ShelfSence* shelf = openShelf();
        ASSERT_NE(shelf, nullptr);
        EXPECT_EQ(shelf->shownVolume(), c.shown);
    }
}

TEST_F(ShelfSenceTest, ATextLearnedAnywhereShowsItsMarkAndCounts) {
    start(fixtureDir(), kEpoch);
    const int day = calendar_day::today();
    // 登鹳雀楼 solved as quiz poem 3; 静夜思 heard in the anthology, the shelf's
    // text being the ancient collection's copy; 春晓 only a favourite.
    theRecord().record({Collection::Anthology, 2}, Collection::Quiz, EventKind::Solved, 0, day);
    theRecord().record({Collection::Anthology, 1}, Collection::Anthology, EventKind::Heard, 0, day);
    theRecord().setFavourite({Collection::Ancient, 1}, true);
    ASSERT_NE(openShelf(), nullptr);
    EXPECT_EQ(markedRows(), (std::vector<std::string>{"登鹳雀楼 · 王之涣", "静夜思 · 李白"}));
    EXPECT_TRUE(shows("已学 2 / 3"));
    EXPECT_TRUE(shows("已学 0 / 1")) << "a favourite is not learned";
}

TEST_F(ShelfSenceTest, ARowOpensItsReaderAndBackReturnsToTheSameVolumeAndRow) {
    start(fixtureDir(), kEpoch);
    settings().setIntegerForKey(ShelfSence::kVolumeKey, 1);
    ASSERT_NE(openShelf(), nullptr);
    ASSERT_TRUE(session().tapNode("登鹳雀楼 · 王之涣"));
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    EXPECT_EQ(Game120DetailSence::id, 2);
    session().key(6);
    ASSERT_TRUE(waitForScreen("ShelfSence")) << "back leads to the shelf, not the search";
    EXPECT_EQ(screen<ShelfSence>()->shownVolume(), 0);
    EXPECT_EQ(ShelfSence::selectedRow, 2);

    ASSERT_TRUE(session().tapNode("静夜思 · 李白"));
    ASSERT_TRUE(waitForScreen("Game630DetailSence"))
        << "the second collection's copy, with its pages";
    EXPECT_EQ(Game630DetailSence::shiCiId, 3);
    session().key(6);
    ASSERT_TRUE(waitForScreen("ShelfSence"));
}

TEST_F(ShelfSenceTest, ATextOfTheQuizOffersItsPractiseAndBackReturnsToTheShelf) {
    start(fixtureDir(), kEpoch);
    ShelfSence* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    const std::vector<ShelfText>& texts = shelf->volumes()[0].texts;
    // 江南 is no game's; 静夜思 is quiz poem 1 through its anthology copy; 登鹳雀楼 quiz poem 3.
    EXPECT_EQ(texts[0].quiz + texts[0].trainer, 0);
    EXPECT_EQ(texts[1].quiz, 1);
    EXPECT_EQ(texts[1].trainer, 1);
    EXPECT_EQ(texts[2].quiz, 3);
    std::vector<const Node*> offers;
    for (const Node* n : all("shelf_btn_practise.png")) {
        if (dynamic_cast<const Button*>(n)) {
            offers.push_back(n);
        }
    }
    EXPECT_EQ(offers.size(), 2u) << "only the rows a game holds offer it";

    // The lowest offer on screen is 登鹳雀楼's.
    const Node* lowest = *std::min_element(offers.begin(), offers.end(), [](auto* a, auto* b) {
        return a->worldBoundingBox().midY() < b->worldBoundingBox().midY();
    });
    const Rect box = lowest->worldBoundingBox();
    const Size win = director().getWinSize();
    session().tap(box.midX() / win.width * 100, box.midY() / win.height * 100);
    ASSERT_TRUE(waitForScreen("GameSence401")) << "the quiz, not the reader";
    EXPECT_EQ(GameSence401::id, 3);
    session().key(6);
    ASSERT_TRUE(waitForScreen("ShelfSence"));
    EXPECT_EQ(ShelfSence::selectedRow, 2);
}

// Pinyin in the readers: on by default for grades 1 to 3 from the shelf, off
// elsewhere, each choice kept apart in the settings.
TEST_F(ShelfSenceTest, ThePinyinToggleStartsOnForYoungPupilsAndKeepsEachChoice) {
    start(fixtureDir(), kEpoch);
    ASSERT_NE(openShelf(), nullptr);
    ASSERT_TRUE(session().tapNode("静夜思 · 李白"));
    ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    const PoemArea& area = screen<PoemReaderSence>()->poemArea();
    EXPECT_TRUE(area.pinyinShown());
    EXPECT_EQ(area.syllables().size(), 20u) << "one syllable over each of the 20 characters";
    ASSERT_TRUE(session().tapNode("btn_pinyin_on.png"));
    EXPECT_FALSE(area.pinyinShown());
    EXPECT_TRUE(area.syllables().empty());
    EXPECT_EQ(settings().getIntegerForKey(reader_pinyin::kYoungPupilsKey, -1), 0);
    EXPECT_EQ(settings().getIntegerForKey(reader_pinyin::kKey, -1), -1);

    // The same poem from its search: the other choice, off until turned on.
    director().replaceScene(sceneFor(Route::Game120Detail, 1), TransitionKind::Fade, 1.0f);
    session().frame();
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    const PoemArea& anthology = screen<PoemReaderSence>()->poemArea();
    EXPECT_FALSE(anthology.pinyinShown());
    ASSERT_TRUE(session().tapNode("btn_pinyin.png"));
    EXPECT_TRUE(anthology.pinyinShown());
    EXPECT_EQ(settings().getIntegerForKey(reader_pinyin::kKey, -1), 1);

    // A poem the collection has no pinyin for offers no toggle.
    director().replaceScene(sceneFor(Route::Game120Detail, 3), TransitionKind::Fade, 1.0f);
    session().frame();
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    EXPECT_FALSE(screen<PoemReaderSence>()->poemArea().hasPinyin());
    EXPECT_TRUE(all("btn_pinyin.png").empty());
    EXPECT_TRUE(all("btn_pinyin_on.png").empty());
}

}  // namespace
