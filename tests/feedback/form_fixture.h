/*
 * Gives the form tests one table of expected values and a fixture that drives the running app
 * through it. SetUp starts the local server and puts its address in the environment before any app
 * exists; the app itself is started on the first openForm, which later calls use again unless it
 * has ended. After that the helpers look up nodes in the scene that is running at the moment of
 * the call, so a pointer they return should not be kept across a change of screen.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_util.h"
#include "driver/node_query.h"
#include "feedback/account_update_sence.h"
#include "feedback/comment_sence.h"
#include "feedback/del_account_sence.h"
#include "menu/menu_sence.h"
#include "platform/system/http_client.h"
#include "platform/system/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "support/app_fixture.h"
#include "support/http_test_server.h"

// One of the three forms, as the tests expect it to behave.
struct FormCase {
    // Also the screen name that openForm waits for, and the key that formNamed looks up.
    const char* name;
    std::shared_ptr<stage::Scene> (*factory)();
    const char* confirm;
    const char* leave;
    bool hasBox;
    bool effectNeedsSound;
    const char* path;
    const char* dialog;
    const char* menuButton;
};

// DelAccountSence is the odd row: it has no edit box, and it alone sets effectNeedsSound. The
// table is built on the first call and lives until the program ends, so references into it stay
// valid.
inline const std::vector<FormCase>& allForms() {
    static const std::vector<FormCase> forms{
        {"CommentSence", &CommentSence::createScene, "comment_btn_commit.png",
         "comment_btn_cancel.png", true, false, "/app/addComment.php", "comment_dialog_bg.png",
         "comment_showbtn.png"},
        {"AccountUpdateSence", &AccountUpdateSence::createScene, "comment_update_btn_ok.png",
         "comment_btn_cancel.png", true, false, "/app/accountUpdate.php",
         "comment_update_dialog_bg.png", "comment_update.png"},
        {"DelAccountSence", &DelAccountSence::createScene, "del_account_btn_ok.png",
         "comment_btn_back.png", false, true, "/app/delAccount.php", "del_account_dialog_bg.png",
         "del_account.png"},
    };
    return forms;
}

// Throws for an unknown name, so a mistyped one stops the test instead of running it on another
// form.
inline const FormCase& formNamed(const std::string& name) {
    for (const auto& f : allForms()) {
        if (name == f.name) {
            return f;
        }
    }
    throw std::invalid_argument(name);
}

// The app booted to the menu, with the feedback server pointed at a local
// test server; the forms are opened the way the menu opens them.
class FormFixture : public AppFixture {
  protected:
    static constexpr const char* kPlaceholder = "请输入内容";

    void SetUp() override {
        server_ = std::make_unique<HttpTestServer>();
        pointServerAt(server_->baseUrl());
    }
    void TearDown() override {
        // The app goes first, while the variable is still set. isSoundOpen is static and outlives
        // the app, so a test that turns sound off would otherwise silence the next one.
        AppFixture::TearDown();
        ::unsetenv("VELMORA_FEEDBACK_URL");
        GameUtil::isSoundOpen = true;
    }

    void pointServerAt(const std::string& base) {
        ::setenv("VELMORA_FEEDBACK_URL", base.c_str(), 1);
    }

    stage::Platform& platform() { return session().platform(); }
    stage::SettingsStore& settings() { return platform().settings(); }

    // The stored user id, created by the menu on the first start.
    std::string userId() { return settings().getStringForKey("user_id", ""); }

    // Opens `form` from the menu's button, starting the app or going back to
    // the menu first, and agreeing to the consent dialog when it shows.
    void openForm(const FormCase& form) {
        // The null test must come first, since ended() is called through the pointer.
        if (!session_ || session_->ended()) {
            startToMenu();
        }
        if (session().screenName() != "MenuSence") {
            platform().director().replaceScene(MenuSence::createScene());
            session().frame();
            ASSERT_TRUE(waitForScreen("MenuSence"));
        }
        // Gives the forms a fixed id when none is stored; an id that is already there is kept.
        if (userId().empty()) {
            settings().setStringForKey("user_id", "1767225600");
        }
        // The dialog comes up on a first start only, so its absence is no failure. When it is up
        // it must be closed first, because the menu's buttons do nothing behind it.
        if (session().findTouchableNode("yszc_btn_ok.png")) {
            ASSERT_TRUE(session().tapNode("yszc_btn_ok.png"));
        }
        ASSERT_TRUE(session().tapNode(form.menuButton)) << form.menuButton;
        ASSERT_TRUE(waitForScreen(form.name));
    }

    // The dynamic_cast also accepts classes derived from T. The pointers are borrowed from the
    // scene.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> found;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            if (auto* t = dynamic_cast<T*>(&n)) {
                found.push_back(t);
            }
        });
        return found;
    }
    stage::Button* button(const std::string& picture) {
        for (auto* b : all<stage::Button>()) {
            if (b->normalPicture() == picture && b->isEffectivelyVisible()) {
                return b;
            }
        }
        return nullptr;
    }
    // Passes over sprites whose parent is a Button, so a picture that a button draws is not taken
    // for a dialog's background. Hidden sprites are returned too; dialogShown checks visibility
    // itself.
    stage::Node* sprite(const std::string& picture) {
        for (auto* s : all<stage::Sprite>()) {
            stage::NodeInfo info;
            s->inspect(info);
            if (info.picture == picture && !dynamic_cast<stage::Button*>(s->getParent())) {
                return s;
            }
        }
        return nullptr;
    }
    stage::EditBox* box() {
        // Null for several boxes as well as for none, so a test cannot pick one of two by
        // accident.
        auto boxes = all<stage::EditBox>();
        return boxes.size() == 1 ? boxes[0] : nullptr;
    }
    bool dialogShown(const FormCase& form) {
        stage::Node* d = sprite(form.dialog);
        return d && d->isEffectivelyVisible();
    }

    void typeIntoBox(const std::string& text) {
        ASSERT_TRUE(session().focus(kPlaceholder));
        ASSERT_TRUE(session().type(text));
    }
    void tapPicture(const std::string& picture) {
        ASSERT_TRUE(session().tapNode(picture)) << picture;
    }
    // Waits (real time, bounded) until the app's requests have ended, then
    // lets one frame deliver their reports.
    void settleRequests() {
        ASSERT_TRUE(platform().http().waitForIdle(10));
        session().frame();
    }
    int buttonEffects() {
        int n = 0;
        for (const auto& e : platform().audioLog().entries()) {
            // The comparison adds 1 or 0, so the result counts plays since the log began; compare
            // two readings to see what one tap did.
            n += e.channel == "effect" && e.op == "play" && e.file == "ef_btn.mp3";
        }
        return n;
    }

    std::unique_ptr<HttpTestServer> server_;
};
