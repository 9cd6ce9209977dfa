#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/node_query.h"
#include "platform/media/audio_log.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "platform/system/settings_store.h"
#include "support/app_fixture.h"
#include "timed/game590_game_sence.h"
#include "timed/game590_gate_sence.h"

// Drives the timed game's two screens of a booted app and reads what they
// show. Levels of the fixture: 13 is "移舟泊烟渚" (hints 1 and 4), 35 is
// "危楼高百尺" (hints 2 and 3).
class TimedFixture : public AppFixture {
  protected:
    stage::Platform& platform() { return session().platform(); }
    stage::SettingsStore& settings() { return platform().settings(); }

    // A quiet menu with the stored values preset (negative: absent).
    void startWith(int finished, int points = -1) {
        start();
        settings().setIntegerForKey("appUseTime_new", 1);
        if (finished >= 0) {
            settings().setIntegerForKey("finishGateId_game590", finished);
        }
        if (points >= 0) {
            settings().setIntegerForKey("point_game590", points);
        }
        ASSERT_TRUE(waitForScreen("MenuSence"));
    }

    void show(std::shared_ptr<stage::Scene> scene, const std::string& name) {
        platform().director().replaceScene(std::move(scene));
        session().frame();
        ASSERT_TRUE(waitForScreen(name));
    }
    void openMap(int page, int finished = -1) {
        startWith(finished);
        show(Game590GateSence::createScene(page), "Game590GateSence");
    }
    // The level running, its clock started at `started_`.
    void openLevel(int level, int finished = -1, int points = -1) {
        startWith(finished, points);
        show(Game590GameSence::createScene(level), "Game590GameSence");
        started_ = platform().now();
    }

    template <class T>
    T* screen() {
        stage::Scene* scene = platform().director().getRunningScene();
        if (!scene || platform().director().isInTransition()) {
            return nullptr;
        }
        for (auto& child : scene->getChildren()) {
            if (auto* s = dynamic_cast<T*>(child.get())) {
                return s;
            }
        }
        return nullptr;
    }
    Game590GameSence* game() { return screen<Game590GameSence>(); }
    Game590GateSence* map() { return screen<Game590GateSence>(); }

    // Seconds since the level began.
    double elapsed() { return platform().now() - started_; }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t <= seconds; t += AppSession::kFrame) {
            if (done()) {
                return true;
            }
            session().frame();
        }
        return done();
    }
    void waitUntilElapsed(double seconds) { session().wait(seconds - elapsed()); }

    void tapOn(const stage::Node* node) {
        ASSERT_NE(node, nullptr);
        session().tapAt(node_query::centre(*node));
    }
    // The first grid cell that still shows `character`; 0 when none.
    int cellWith(const std::string& character) {
        for (int c = 1; c <= Game590GameSence::kCellCount; ++c) {
            stage::Label* l = game()->cellLabel(c);
            if (l && l->isVisible() && l->getString() == character) {
                return c;
            }
        }
        return 0;
    }
    void place(const std::string& character) {
        int c = cellWith(character);
        ASSERT_NE(c, 0) << character << " is not in the grid";
        tapOn(game()->cellPicture(c));
    }
    void placeAll(const std::vector<std::string>& characters) {
        for (const auto& ch : characters) {
            place(ch);
        }
    }
    // A slot's character, "-" while it is free (its label blinks while judged).
    std::string slotText(int k) {
        stage::Label* l = game()->slotLabel(k);
        return l && !l->getString().empty() ? l->getString() : "-";
    }

    // Effects played so far under that file name, and when.
    std::vector<double> effectTimes(const std::string& file) {
        std::vector<double> times;
        for (const auto& e : platform().audioLog().entries()) {
            if (e.channel == "effect" && e.op == "play" && e.file == file) {
                times.push_back(e.t);
            }
        }
        return times;
    }
    int plays(const std::string& file) { return int(effectTimes(file).size()); }

    // Running-scene nodes showing the picture.
    std::vector<stage::Sprite*> sprites(const std::string& picture) {
        std::vector<stage::Sprite*> found;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* s = dynamic_cast<stage::Sprite*>(&n);
            if (s && s->getPictureName() == picture) {
                found.push_back(s);
            }
        });
        return found;
    }

    double started_ = 0;
};

namespace timed_colours {
const stage::Color3B kHint{94, 245, 204};
const stage::Color3B kWhite{255, 255, 255};
const stage::Color3B kRight{116, 183, 0};
const stage::Color3B kWrong{230, 0, 15};
}  // namespace timed_colours
