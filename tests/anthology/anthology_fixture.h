#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "anthology/game120_detail_sence.h"
#include "anthology/game120_search_sence.h"
#include "driver/node_query.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/slider.h"
#include "support/app_fixture.h"

// Drives the anthology screens of a booted app and reads what they show.
class AnthologyFixture : public AppFixture {
  protected:
    // From the menu straight to the search screen (the gate path has its own test).
    void openSearch(const std::string& resources = fixtureDir()) {
        startToMenu(resources);
        platform().director().replaceScene(Game120SearchSence::createScene());
        ASSERT_TRUE(waitForScreen("Game120SearchSence"));
    }

    // A new search screen in place of the running one (the swap happens at the next frame).
    void reopenSearch() {
        platform().director().replaceScene(Game120SearchSence::createScene());
        session().frame();
        ASSERT_TRUE(waitForScreen("Game120SearchSence"));
    }

    stage::EditBox* editBox(int tag) {
        auto* search = screen<Game120SearchSence>();
        return search ? dynamic_cast<stage::EditBox*>(search->getChildByTag(tag)) : nullptr;
    }

    // Every item of `list`, in order, read by `read` from the row the list
    // made (or refilled) for it. The list makes only the rows in view, so
    // each item is scrolled into view first; the list is put back after.
    template <class Read>
    static std::vector<std::invoke_result_t<Read, stage::Node*>> readItems(stage::ListView* list,
                                                                           Read read) {
        std::vector<std::invoke_result_t<Read, stage::Node*>> rows;
        if (!list) {
            return rows;
        }
        const stage::Vec2 offset = list->getInnerContainerPosition();
        for (size_t i = 0; i < list->itemCount(); ++i) {
            list->jumpToItem(ssize_t(i), {0.5f, 0.5f}, {0.5f, 0.5f});
            rows.push_back(read(list->getItem(ssize_t(i))));
        }
        list->setInnerContainerPosition(offset);
        return rows;
    }

    // The labels of `row` into `texts`; whether the row is a result item,
    // one whose button shows `itemPicture`.
    static bool itemLabels(stage::Node* row, const std::string& itemPicture,
                           std::vector<std::string>& texts) {
        bool isResult = false;
        for (auto& c : row ? row->getChildren() : kNoChildren) {
            if (auto* l = dynamic_cast<stage::Label*>(c.get())) {
                texts.push_back(l->getString());
            } else if (auto* b = dynamic_cast<stage::Button*>(c.get())) {
                isResult = b->normalPicture() == itemPicture;
            }
        }
        return isResult;
    }

    // Labels of the result items, one vector per item: title, author, kind.
    std::vector<std::vector<std::string>> resultRows() {
        auto* search = screen<Game120SearchSence>();
        return readItems(search ? search->resultList() : nullptr, rowTexts);
    }

    // The labels beside a row's "game120_search_list_itembg.png" button.
    static std::vector<std::string> rowTexts(stage::Node* row) {
        std::vector<std::string> texts;
        return itemLabels(row, "game120_search_list_itembg.png", texts)
                   ? texts
                   : std::vector<std::string>{};
    }

    std::vector<std::string> resultTitles() {
        std::vector<std::string> titles;
        for (auto& row : resultRows()) {
            titles.push_back(row.empty() ? "" : row[0]);
        }
        return titles;
    }

    // The first label whose text contains `part`; null when none.
    stage::Label* labelContaining(const std::string& part) {
        stage::Label* found = nullptr;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* l = dynamic_cast<stage::Label*>(&n);
            if (l && !found && l->getString().find(part) != std::string::npos) {
                found = l;
            }
        });
        return found;
    }

    // The search screen's kind value: the only label of the screen anchored at its left.
    stage::Label* kindValue() {
        auto* search = screen<Game120SearchSence>();
        for (auto& c : search ? search->getChildren() : kNoChildren) {
            auto* l = dynamic_cast<stage::Label*>(c.get());
            if (l && l->getAnchorPoint().x == 0) {
                return l;
            }
        }
        return nullptr;
    }

    std::string timeLine() {
        stage::Label* l = labelContaining(" / ");
        return l ? l->getString() : "";
    }

    // A point on the reader's progress slider at `ratio` of its track, in
    // percent of the window as the touch phases take it.
    stage::Vec2 onSlider(float ratio) {
        auto* slider = firstOf<stage::Slider>();
        if (!slider) {
            return stage::Vec2(-1, -1);
        }
        stage::Rect box = slider->worldBoundingBox();
        stage::Size win = platform().director().getWinSize();
        return stage::Vec2((box.origin.x + box.size.width * ratio) / win.width * 100,
                           (box.origin.y + box.size.height / 2) / win.height * 100);
    }

    template <class T>
    T* firstOf() {
        T* found = nullptr;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            if (!found) {
                found = dynamic_cast<T*>(&n);
            }
        });
        return found;
    }

    // Clip plays, in order, of the anthology's recitations.
    std::vector<std::string> clipPlays() { return played("clip"); }
    std::vector<stage::AudioLogEntry> clipOps(const std::string& op) { return audio("clip", op); }

    // Two touches begun in the same frame on a node, both lifted, then frames run.
    void doubleTouch(const std::string& name) {
        stage::Node* n = session().findTouchableNode(name);
        ASSERT_NE(n, nullptr) << name;
        stage::Vec2 p = node_query::centre(*n);
        auto& events = platform().events();
        stage::Node* root = platform().director().getRunningScene();
        events.touchBegan(root, 41, p);
        events.touchEnded(41, p);
        events.touchBegan(root, 42, p);
        events.touchEnded(42, p);
        session().frame();
    }

    void searchFor(const std::string& verse) {
        ASSERT_TRUE(session().focus("3"));
        session().erase(20);
        session().type(verse);
        ASSERT_TRUE(session().tapNode("game120_search_btn.png"));
    }

    void openPoem(const std::string& title) {
        ASSERT_TRUE(session().tapNode(title)) << title;
        ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    }
};
