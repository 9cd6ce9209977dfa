#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ancient/game630_detail_sence.h"
#include "ancient/game630_search_sence.h"
#include "anthology/anthology_fixture.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_view.h"

// Drives the ancient-poem screens of a booted app. The anthology fixture's
// probes (running screen, labels, clips, double touches) serve both readers.
class AncientFixture : public AnthologyFixture {
  protected:
    static constexpr const char* kItemPicture = "game630_search_listitembg.png";

    void openAncientSearch(const std::string& resources = fixtureDir()) {
        startToMenu(resources);
        platform().director().replaceScene(Game630SearchSence::createScene());
        ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    }

    void reopenAncientSearch() {
        platform().director().replaceScene(Game630SearchSence::createScene());
        session().frame();
        ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    }

    // A reader of `poem` in place of the running screen, its fade over.
    void openAncientReader(int poem) {
        platform().director().replaceScene(Game630DetailSence::createScene(poem));
        session().frame();
        ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    }

    // Title and author of every result row, in list order.
    std::vector<std::pair<std::string, std::string>> listed() {
        return readItems(resultList(), itemTexts);
    }

    // Title and author beside a row's result button; a pair of "<no row>"
    // for a missing row or one without the button.
    static std::pair<std::string, std::string> itemTexts(stage::Node* row) {
        std::vector<std::string> texts;
        if (!itemLabels(row, kItemPicture, texts)) {
            return {"<no row>", "<no row>"};
        }
        return {texts.size() > 0 ? texts[0] : "", texts.size() > 1 ? texts[1] : ""};
    }

    std::vector<std::string> listedTitles() {
        std::vector<std::string> titles;
        for (auto& row : listed()) {
            titles.push_back(row.first);
        }
        return titles;
    }

    // The search screen's result list.
    stage::ListView* resultList() { return firstOf<stage::ListView>(); }

    // Scroll views of the reader that are not lists: the poem area, then the description.
    std::vector<stage::ScrollView*> textAreas() {
        std::vector<stage::ScrollView*> areas;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* s = dynamic_cast<stage::ScrollView*>(&n);
            if (s && !dynamic_cast<stage::ListView*>(s)) {
                areas.push_back(s);
            }
        });
        return areas;
    }

    // The only label inside a text area.
    stage::Label* areaLabel(stage::ScrollView* area) {
        for (auto& c : area->getInnerContainer()->getChildren()) {
            if (auto* l = dynamic_cast<stage::Label*>(c.get())) {
                return l;
            }
        }
        return nullptr;
    }

    std::string description() {
        auto areas = textAreas();
        stage::Label* l = areas.size() == 2 ? areaLabel(areas[1]) : nullptr;
        return l ? l->getString() : "<none>";
    }

    stage::Sprite* playPause() {
        for (const char* name : {"game630_detail_btn_pause.png", "game630_detail_btn_play.png"}) {
            if (auto* s = dynamic_cast<stage::Sprite*>(session().findTouchableNode(name))) {
                return s;
            }
        }
        return nullptr;
    }

    // The label of the time line, found by its place under the slider.
    stage::Label* timeLabel() {
        stage::Label* found = nullptr;
        stage::Vec2 spot(platform().director().getWinSize().width * 0.73f,
                         platform().director().getWinSize().height * 0.135f);
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* l = dynamic_cast<stage::Label*>(&n);
            stage::Vec2 p = l ? l->getPosition() : stage::Vec2();
            if (l && std::abs(p.x - spot.x) < 1 && std::abs(p.y - spot.y) < 1) {
                found = l;
            }
        });
        return found;
    }

    // Waits until the reader of `poem` shows, at most `seconds`.
    bool waitForPoem(int poem, double seconds) {
        for (double t = 0; t < seconds; t += AppSession::kFrame) {
            if (Game630DetailSence::shiCiId == poem &&
                session().screenName() == "Game630DetailSence" &&
                !platform().director().isInTransition()) {
                return true;
            }
            session().frame();
        }
        return false;
    }

    int storedPosition() { return settings().getIntegerForKey("game630_userSelectItemIndex", 1); }
};
