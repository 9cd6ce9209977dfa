#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/node_query.h"
#include "quiz/game401_gate_sence.h"
#include "quiz/game_sence401.h"
#include "support/app_fixture.h"

// Drives the quiz screens of a booted app on the fixture resources: poem 1
// has five characters a line (明, 月 and 头 twice), poem 2 seven, poem 6 six,
// poem 4 no keys at all.
class QuizFixture : public AppFixture {
  protected:
    GameSence401* quiz() { return screen<GameSence401>(); }

    // From the menu (booted on first use) straight to a screen, as the
    // screen before it would open it.
    void show(const std::function<std::shared_ptr<stage::Scene>()>& factory,
              const std::string& name) {
        if (!session_) {
            startToMenu();
        }
        director().replaceScene(factory());
        session().frame();
        ASSERT_TRUE(waitForScreen(name));
    }
    void openQuiz(int poem, bool music = true) {
        show([&] { return GameSence401::createScene(poem, music); }, "GameSence401");
    }
    void openList(int poem) {
        show([&] { return Game401GateSence::createScene(poem); }, "Game401GateSence");
    }
    // The kind of the transition a move just asked for (it starts at the next frame).
    stage::TransitionKind transition() {
        if (!director().isInTransition()) {
            session().frame();
        }
        return director().transitionKind();
    }

    int count(const std::string& channel, const std::string& file) {
        int n = 0;
        for (const auto& f : played(channel)) {
            n += f == file;
        }
        return n;
    }

    // A scene point as the driver's percent of the whole window.
    float xPercent(stage::Vec2 p) {
        return director().sceneToWindow(p).x / director().getWindowSize().width * 100;
    }
    float yPercent(stage::Vec2 p) {
        return director().sceneToWindow(p).y / director().getWindowSize().height * 100;
    }
    void down(stage::Vec2 p) { session().down(xPercent(p), yPercent(p)); }
    void move(stage::Vec2 p) { session().move(xPercent(p), yPercent(p)); }
    void up(stage::Vec2 p) { session().up(xPercent(p), yPercent(p)); }
    void tapAt(stage::Vec2 p) { session().tapAt(p); }
    void drag(stage::Vec2 from, stage::Vec2 to) {
        down(from);
        move((from + to) * 0.5f);
        move(to);
        up(to);
    }
    stage::Vec2 centre(const stage::Node* n) { return node_query::centre(*n); }

    // Drags loose character `slot` onto the centre of cell `cell`.
    void dropOn(int slot, int cell) {
        drag(centre(quiz()->looseCharacter(slot)), centre(quiz()->cellPicture(cell)));
    }
    // A movable loose character showing `character`, 0 when none.
    int movableSlotOf(const std::string& character, int after = 0) {
        for (int k = after + 1; k <= quiz()->grid().cellCount(); ++k) {
            auto* l = quiz()->looseCharacter(k);
            if (l->getTag() != 0 && l->getString() == character) {
                return k;
            }
        }
        return 0;
    }
    // Fills cells first..last with right drops.
    void fillCells(int first, int last) {
        for (int k = first; k <= last; ++k) {
            int slot = movableSlotOf(quiz()->answers().at(k));
            ASSERT_NE(slot, 0) << "no loose character for cell " << k;
            dropOn(slot, k);
        }
    }

    // Topmost node showing a picture, null when none.
    stage::Node* picture(const std::string& name) {
        stage::Node* found = nullptr;
        node_query::forEach(director().getRunningScene(), [&](stage::Node& n) {
            stage::NodeInfo info;
            n.inspect(info);
            if (info.picture == name) {
                found = &n;
            }
        });
        return found;
    }
    // Every node showing `name` as its picture or its text, in draw order.
    std::vector<stage::Node*> named(const std::string& name) {
        std::vector<stage::Node*> found;
        node_query::forEach(director().getRunningScene(), [&](stage::Node& n) {
            stage::NodeInfo info;
            n.inspect(info);
            if (info.picture == name || (dynamic_cast<stage::Label*>(&n) && info.text == name)) {
                found.push_back(&n);
            }
        });
        return found;
    }
    // Where one placed node should be: window pixels, world scale, z-order.
    struct Placed {
        const char* name;
        float x, y, scaleX, scaleY;
        int z;
    };
    void expectPlaced(const Placed& want) {
        SCOPED_TRACE(want.name);
        auto found = named(want.name);
        ASSERT_EQ(found.size(), 1u);
        stage::Node* n = found.front();
        stage::Vec2 world = n->getParent()->convertToWorldSpace(n->getPosition());
        EXPECT_NEAR(world.x, want.x, 0.01);
        EXPECT_NEAR(world.y, want.y, 0.01);
        EXPECT_FLOAT_EQ(n->getScaleX(), want.scaleX);
        EXPECT_FLOAT_EQ(n->getScaleY(), want.scaleY);
        EXPECT_EQ(n->getLocalZOrder(), want.z);
    }
    int pictures(const std::string& name) {
        int n = 0;
        node_query::forEach(director().getRunningScene(), [&](stage::Node& node) {
            stage::NodeInfo info;
            node.inspect(info);
            n += info.picture == name;
        });
        return n;
    }
};
