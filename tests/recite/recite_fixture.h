#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/node_query.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "recite/game51_gate_sence.h"
#include "recite/game_sence51.h"
#include "support/app_fixture.h"

// Drives the recitation trainer's screens of a booted app and reads what
// they show and play.
class ReciteFixture : public AppFixture {
  protected:
    // From the menu straight to a trainer screen (the gate path has its own test).
    void openList(int itemNo) {
        startToMenu();
        platform().director().replaceScene(Game51GateSence::createScene(itemNo));
        ASSERT_TRUE(waitForScreen("Game51GateSence"));
    }
    void openPoem(int poem) {
        startToMenu();
        platform().director().replaceScene(GameSence51::createScene(poem));
        ASSERT_TRUE(waitForScreen("GameSence51"));
    }

    template <class T>
    std::vector<T*> all(const std::function<bool(T&)>& keep = nullptr) {
        std::vector<T*> found;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* t = dynamic_cast<T*>(&n);
            if (t && (!keep || keep(*t))) {
                found.push_back(t);
            }
        });
        return found;
    }

    std::vector<stage::Label*> labelsOfSize(float size) {
        return all<stage::Label>([size](stage::Label& l) { return l.getFontSize() == size; });
    }

    std::vector<std::string> musicPlays() { return played("music"); }
    // Every effect played so far, whatever its file.
    int effects() { return int(audio("effect").size()); }

    // Window pixels to the (x %, y %) the session's touches take.
    stage::Vec2 percentOf(stage::Vec2 pixel) {
        stage::Size win = platform().director().getWinSize();
        return stage::Vec2(pixel.x / win.width * 100, pixel.y / win.height * 100);
    }
    void touchDown(const stage::Node& node) {
        stage::Vec2 p = percentOf(node_query::centre(node));
        session().down(p.x, p.y);
    }
};
