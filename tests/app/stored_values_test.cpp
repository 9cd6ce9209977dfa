// Every stored integer at the extremes a damaged or hand-edited settings file
// can hold: each screen that reads it acts on the nearest value it can use,
// and nothing overflows (the sanitizer build aborts on that).
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ancient/game630_detail_sence.h"
#include "ancient/game630_search_sence.h"
#include "anthology/game120_detail_sence.h"
#include "anthology/game120_search_sence.h"
#include "driver/node_query.h"
#include "platform/scene/label.h"
#include "platform/ui/list_view.h"
#include "support/app_fixture.h"
#include "timed/game590_game_sence.h"
#include "timed/game590_gate_sence.h"

using namespace stage;

namespace {

class StoredValuesTest;

struct Probe {
    const char* key;
    int lo, hi;   // what the screens can use
    int onePast;  // the first value beyond the end (or a value close to it)
    // Boots with `stored` under the key and checks the screens act on `used`.
    std::function<void(StoredValuesTest&, int stored, int used)> check;
};

const std::vector<Probe>& probes();

class StoredValuesTest : public AppFixture,
                         public ::testing::WithParamInterface<std::tuple<size_t, int>> {
  public:
    using AppFixture::director;
    using AppFixture::played;
    using AppFixture::session;
    using AppFixture::settings;
    using AppFixture::start;
    using AppFixture::waitForScreen;

    // A quiet menu (consent given) with `value` stored under `key`.
    void startWith(const std::string& key, int value) {
        start();
        settings().setIntegerForKey("appUseTime_new", 1);
        settings().setIntegerForKey(key, value);
        ASSERT_TRUE(waitForScreen("MenuSence"));
    }
    void show(std::shared_ptr<Scene> scene, const std::string& name) {
        director().replaceScene(std::move(scene));
        session().frame();
        ASSERT_TRUE(waitForScreen(name));
    }
    // Through the menu's start button and the gate's centred module.
    void openModule(int module, const std::string& screenName) {
        settings().setIntegerForKey("savedItemNo", module);
        session().tap(50, 15);
        ASSERT_TRUE(waitForScreen("GateSence"));
        session().tap(50, 45);
        ASSERT_TRUE(waitForScreen(screenName));
    }
    ListView* firstList() {
        Scene* scene = director().getRunningScene();
        for (auto& layer : scene ? scene->getChildren() : kNoChildren) {
            for (auto& child : layer->getChildren()) {
                if (auto* list = dynamic_cast<ListView*>(child.get())) {
                    return list;
                }
            }
        }
        return nullptr;
    }
    // The 0-based item nearest the list's middle along its direction.
    static int centredItem(ListView* list) {
        const Vec2 middle = node_query::centre(*list);
        const bool across = list->getDirection() == ScrollView::Direction::Horizontal;
        int best = -1;
        float off = 1e9f;
        for (int i = 0; i < int(list->itemCount()); ++i) {
            if (Widget* item = list->getItem(i)) {
                Vec2 c = node_query::centre(*item);
                float d = std::fabs(across ? c.x - middle.x : c.y - middle.y);
                if (d < off) {
                    off = d;
                    best = i;
                }
            }
        }
        return best;
    }
    // Whether item `index` is made and a user could touch it.
    static bool inView(ListView* list, int index) {
        Widget* item = list->getItem(index);
        return item && node_query::isOnscreen(*item, Size(480, 800));
    }
    // Taps `button` on a reader and returns the position it stored.
    int positionAfter(const std::string& button, const std::string& key) {
        EXPECT_TRUE(session().tapNode(button)) << button;
        return settings().getIntegerForKey(key, -12345);
    }
};

// The position one step away in a result of `count`, as the readers walk it:
// off the end (or before the start) the walk starts again at that end.
int walked(int count, int used, int step) {
    if (step > 0) {
        return used >= count || used < 1 ? 1 : used + 1;
    }
    return used <= 1 || used > count ? count : used - 1;
}

void checkReaderWalk(StoredValuesTest& t, const char* key, int stored, int used, int count,
                     std::shared_ptr<Scene> search, const char* searchName,
                     const std::function<std::shared_ptr<Scene>()>& reader, const char* readerName,
                     const char* prefix) {
    t.show(std::move(search), searchName);
    ListView* results = nullptr;
    for (auto& child : t.director().getRunningScene()->getChildren().front()->getChildren()) {
        auto* list = dynamic_cast<ListView*>(child.get());
        if (list && list->itemCount() == size_t(count)) {
            results = list;
        }
    }
    ASSERT_NE(results, nullptr);
    // A position with no item leaves the list at its start.
    EXPECT_TRUE(StoredValuesTest::inView(results, used >= 1 && used <= count ? used - 1 : 0));
    for (int step : {+1, -1}) {
        SCOPED_TRACE(step);
        t.settings().setIntegerForKey(key, stored);
        t.show(reader(), readerName);
        const std::string button = std::string(prefix) + (step > 0 ? "next.png" : "prev.png");
        EXPECT_EQ(t.positionAfter(button, key), walked(count, used, step));
    }
}

// Modes other than 1 and 2 play the poem once: its two-second clip is not
// played again and no other poem follows.
template <class Reader>
void checkPlayMode(StoredValuesTest& t, const char* key, int stored, const char* readerName) {
    t.startWith(key, stored);
    t.show(Reader::createScene(1), readerName);
    t.session().wait(6);
    EXPECT_EQ(t.session().screenName(), readerName);
    EXPECT_EQ(t.played("clip").size(), 1u);
}

// The module's list, opened from the gate, shows item `used`.
void checkListOpensOn(StoredValuesTest& t, const char* key, int module, const char* screen,
                      int stored, int used) {
    t.startWith(key, stored);
    t.openModule(module, screen);
    EXPECT_TRUE(StoredValuesTest::inView(t.firstList(), used - 1));
}

// Places every missing character of the running level's line.
void solveLevel(StoredValuesTest& t) {
    auto* game = dynamic_cast<Game590GameSence*>(
        t.director().getRunningScene()->getChildren().front().get());
    ASSERT_NE(game, nullptr);
    for (int k = 1; k <= game->characterCount(); ++k) {
        if (k == game->firstHint() || k == game->secondHint()) {
            continue;
        }
        const std::string ch = game->line().substr(size_t(k - 1) * 3, 3);
        int cell = 0;
        for (int c = 1; c <= Game590GameSence::kCellCount && cell == 0; ++c) {
            Label* l = game->cellLabel(c);
            cell = l && l->isVisible() && l->getString() == ch ? c : 0;
        }
        ASSERT_NE(cell, 0) << ch;
        t.session().tapAt(node_query::centre(*game->cellPicture(cell)));
    }
}

const std::vector<Probe>& probes() {
    static const std::vector<Probe> all = {
        {"savedItemNo", 1, 6, 7,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("savedItemNo", stored);
             t.session().tap(50, 15);
             ASSERT_TRUE(t.waitForScreen("GateSence"));
             EXPECT_EQ(StoredValuesTest::centredItem(t.firstList()), used - 1);
         }},
        {"itemId_game401", 1, 40, 41,
         [](StoredValuesTest& t, int stored, int used) {
             checkListOpensOn(t, "itemId_game401", 2, "Game401GateSence", stored, used);
         }},
        {"itemId_game51", 1, 45, 46,
         [](StoredValuesTest& t, int stored, int used) {
             checkListOpensOn(t, "itemId_game51", 4, "Game51GateSence", stored, used);
         }},
        {"finishGateId_game590", 0, 105, 106,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("finishGateId_game590", stored);
             t.openModule(3, "Game590GateSence");
             auto* map = dynamic_cast<Game590GateSence*>(
                 t.director().getRunningScene()->getChildren().front().get());
             ASSERT_NE(map, nullptr);
             const int page = std::min(used, 104) / 35 + 1;
             EXPECT_EQ(Game590GateSence::curentPageNo, page);
             ASSERT_EQ(map->levelIcons().size(), 35u);
             Sprite* lastOpen = nullptr;
             for (Sprite* icon : map->levelIcons()) {
                 const int level = icon->getTag();
                 EXPECT_TRUE(level >= 35 * (page - 1) + 1 && level <= 35 * page) << level;
                 const bool open = icon->getPictureName() == "game590_gate_open.png";
                 EXPECT_EQ(open, level <= used + 1) << level;
                 lastOpen = open ? icon : lastOpen;
             }
             for (auto& child : map->getChildren()) {
                 if (auto* l = dynamic_cast<Label*>(child.get())) {
                     int n = std::stoi(l->getString());
                     EXPECT_TRUE(n >= 1 && n <= 105) << n;
                 }
             }
             // The last open level of the page opens.
             ASSERT_NE(lastOpen, nullptr);
             const int level = lastOpen->getTag();
             t.session().tapAt(node_query::centre(*lastOpen));
             ASSERT_TRUE(t.waitForScreen("Game590GameSence", 3));
             EXPECT_EQ(Game590GameSence::id, level);
         }},
        {"point_game590", 0, INT_MAX, INT_MAX - 5,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("point_game590", stored);
             t.settings().setIntegerForKey("finishGateId_game590", 12);
             t.show(Game590GameSence::createScene(13), "Game590GameSence");
             solveLevel(t);
             t.session().wait(5);
             const int won = used > INT_MAX - 10 ? INT_MAX : used + 10;
             EXPECT_EQ(t.settings().getIntegerForKey("point_game590", -1), won);
         }},
        {"appUseTime_new", 0, INT_MAX, 1,
         [](StoredValuesTest& t, int stored, int used) {
             t.start();
             t.settings().setIntegerForKey("appUseTime_new", stored);
             ASSERT_TRUE(t.waitForScreen("MenuSence"));
             // Only a counter of 0 asks for consent; it counts no further than INT_MAX.
             EXPECT_EQ(t.session().findTouchableNode("yszc_btn_ok.png") != nullptr, used == 0);
             EXPECT_EQ(t.settings().getIntegerForKey("appUseTime_new", -1),
                       used < INT_MAX ? used + 1 : INT_MAX);
         }},
        {"game120_user_selectitem", 0, 5, 5,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("game120_user_selectitem", stored);
             checkReaderWalk(
                 t, "game120_user_selectitem", stored, used, 4, Game120SearchSence::createScene(),
                 "Game120SearchSence", [] { return Game120DetailSence::createScene(1); },
                 "Game120DetailSence", "game120_detail_btn_");
         }},
        {"game630_userSelectItemIndex", 0, 12, 12,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("game630_userSelectItemIndex", stored);
             checkReaderWalk(
                 t, "game630_userSelectItemIndex", stored, used, 11,
                 Game630SearchSence::createScene(), "Game630SearchSence",
                 [] { return Game630DetailSence::createScene(1); }, "Game630DetailSence",
                 "game630_detail_btn_");
         }},
        {"game120_user_typeid", 0, 2, 3,
         [](StoredValuesTest& t, int stored, int used) {
             t.startWith("game120_user_typeid", stored);
             t.show(Game120SearchSence::createScene(), "Game120SearchSence");
             // The kind value label is the screen's only label anchored at its left.
             Label* kind = nullptr;
             for (auto& child :
                  t.director().getRunningScene()->getChildren().front()->getChildren()) {
                 auto* l = dynamic_cast<Label*>(child.get());
                 kind = l && l->getAnchorPoint().x == 0 ? l : kind;
             }
             ASSERT_NE(kind, nullptr);
             EXPECT_EQ(kind->getTag(), used);
             // The reader walks the same result: two poems of a kind, four of any.
             t.show(Game120DetailSence::createScene(1), "Game120DetailSence");
             EXPECT_EQ(t.positionAfter("game120_detail_btn_prev.png", "game120_user_selectitem"),
                       used == 0 ? 4 : 2);
         }},
        // Play modes are no range: anything but 1 and 2 plays once.
        {"game120_user_selected_play_type", 0, 0, 3,
         [](StoredValuesTest& t, int stored, int) {
             checkPlayMode<Game120DetailSence>(t, "game120_user_selected_play_type", stored,
                                               "Game120DetailSence");
         }},
        {"game630_user_selected_play_type", 0, 0, 3,
         [](StoredValuesTest& t, int stored, int) {
             checkPlayMode<Game630DetailSence>(t, "game630_user_selected_play_type", stored,
                                               "Game630DetailSence");
         }},
    };
    return all;
}

int valueOf(const Probe& p, int which) {
    const int values[] = {INT_MIN, INT_MAX, -1, 0, p.onePast};
    return values[which];
}

TEST_P(StoredValuesTest, TheScreensActOnTheNearestValueTheyCanUse) {
    const auto [index, which] = GetParam();
    const Probe& p = probes()[index];
    const int stored = valueOf(p, which);
    SCOPED_TRACE(testing::Message() << p.key << " = " << stored);
    p.check(*this, stored, std::clamp(stored, p.lo, p.hi));
}

std::string caseName(const testing::TestParamInfo<std::tuple<size_t, int>>& info) {
    static const char* const names[] = {"IntMin", "IntMax", "MinusOne", "Zero", "OnePast"};
    return std::string(probes()[std::get<0>(info.param)].key) + "_" +
           names[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StoredValuesTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 11),
                                            ::testing::Range(0, 5)),
                         caseName);

}  // namespace
