#include <algorithm>
#include <chrono>
#include <utility>

#include <gtest/gtest.h>

#include "feedback/feedback_server.h"
#include "form_fixture.h"
#include "platform/system/http_form.h"

using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size())) {
        text.replace(p, from.size(), to);
    }
    return text;
}

class FeedbackRequestTest : public FormFixture {};

// Texts a user might type that the form encoding must carry unchanged.
const char* const kTrickyComments[] = {
    "&userid=123",
    "1+1=2 100% sure",
    "静夜思：床前明月光&疑是地上霜",
    "a%20b+c&comment=x=y",
    "  leading and trailing spaces  ",
};

TEST_F(FeedbackRequestTest, CommentArrivesExactlyAsTypedWithTheStoredUserId) {
    openForm(formNamed("CommentSence"));
    std::string id = userId();
    ASSERT_FALSE(id.empty());
    size_t sent = 0;
    for (const char* comment : kTrickyComments) {
        SCOPED_TRACE(comment);
        if (sent > 0) {
            openForm(formNamed("CommentSence"));
        }
        typeIntoBox(comment);
        tapPicture("comment_btn_commit.png");
        ++sent;
        ASSERT_TRUE(server_->waitForRequests(sent, 5));
        auto r = server_->requests().back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/app/addComment.php");
        EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        Fields expected{{"packge", "com.norvik.velmora"}, {"comment", comment}, {"userid", id}};
        EXPECT_EQ(formFields(r.body), expected);
        // Byte for byte: spaces as "+", everything else percent-encoded.
        EXPECT_EQ(r.body, "packge=com.norvik.velmora&comment=" + stage::formEncode(comment) +
                              "&userid=" + id);
        EXPECT_EQ(settings().getStringForKey("user_comment", "?"), comment);

        const auto& journal = platform().journal().http;
        ASSERT_EQ(journal.size(), sent);
        EXPECT_EQ(journal.back().method, "POST");
        EXPECT_EQ(journal.back().url, server_->baseUrl() + "/app/addComment.php");
        EXPECT_EQ(journal.back().body, r.body);
    }
}

TEST_F(FeedbackRequestTest, AccountUpdateSendsTheEditedStoredText) {
    startToMenu();
    settings().setStringForKey("user_comment", "旧的 & old");
    openForm(formNamed("AccountUpdateSence"));
    typeIntoBox("+新");
    tapPicture("comment_update_btn_ok.png");
    ASSERT_TRUE(server_->waitForRequests(1, 5));
    auto r = server_->requests()[0];
    EXPECT_EQ(r.path, "/app/accountUpdate.php");
    Fields expected{
        {"packge", "com.norvik.velmora"}, {"comment", "旧的 & old+新"}, {"userid", userId()}};
    EXPECT_EQ(formFields(r.body), expected);
    EXPECT_EQ(settings().getStringForKey("user_comment", ""), "旧的 & old+新");
}

TEST_F(FeedbackRequestTest, DeletionSendsNoCommentAndClearsTheStoredText) {
    startToMenu();
    settings().setStringForKey("user_comment", "something sent before");
    openForm(formNamed("DelAccountSence"));
    tapPicture("del_account_btn_ok.png");
    ASSERT_TRUE(server_->waitForRequests(1, 5));
    auto r = server_->requests()[0];
    EXPECT_EQ(r.path, "/app/delAccount.php");
    EXPECT_EQ(r.body, "packge=com.norvik.velmora&userid=" + userId());
    EXPECT_EQ(settings().getStringForKey("user_comment", "?"), "");

    // The update form then starts empty.
    openForm(formNamed("AccountUpdateSence"));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getText(), "");
}

TEST_F(FeedbackRequestTest, EachFormSendsOnceHoweverOftenItIsConfirmed) {
    for (const auto& form : allForms()) {
        SCOPED_TRACE(form.name);
        openForm(form);
        if (form.hasBox) {
            typeIntoBox("x");
        }
        stage::Button* confirm = button(form.confirm);
        ASSERT_NE(confirm, nullptr);
        stage::Vec2 where = node_query::centre(*confirm);
        size_t before = platform().journal().http.size();
        tapPicture(form.confirm);
        EXPECT_FALSE(confirm->isEnabled());
        EXPECT_TRUE(dialogShown(form));
        // Where the confirm button lies, again and again; and a try to type on.
        for (int i = 0; i < 3; ++i) {
            session().tapAt(where);
        }
        if (form.hasBox) {
            std::string text = box()->getText();
            session().focus(kPlaceholder);
            session().type("more");
            EXPECT_EQ(box()->getText(), text) << "the box takes no input once sent";
        }
        settleRequests();
        EXPECT_EQ(platform().journal().http.size(), before + 1);
        EXPECT_EQ(server_->requests().size(), before + 1);
        EXPECT_EQ(session().screenName(), form.name);
    }
}

// How the feedback server can fail to be there.
enum class Server { Up, Hangs, NotListening };

struct RoadRun {
    std::string dump;
    std::string base;
};

// One fresh app through the whole feedback road, dumped after the dialog
// showed and again on the menu it leads back to.
RoadRun feedbackRoad(Server kind) {
    HttpTestServer up;
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    std::string base = kind == Server::Up ? up.baseUrl()
                       : kind == Server::Hangs
                           ? hanging.baseUrl()
                           : "http://127.0.0.1:" + std::to_string(unusedLocalPort());
    ::setenv("VELMORA_FEEDBACK_URL", base.c_str(), 1);

    struct Road : FormFixture {
        void TestBody() override {}
        std::string go(Server kind) {
            openForm(formNamed("CommentSence"));
            typeIntoBox("反馈 & more");
            tapPicture("comment_btn_commit.png");
            if (kind != Server::Hangs) {
                EXPECT_TRUE(platform().http().waitForIdle(10));
            }
            session().wait(0.5);
            std::string shown = session().dump();
            tapPicture("comment_btn_back.png");
            EXPECT_TRUE(waitForScreen("MenuSence"));
            std::string after = session().dump();
            stop();
            return shown + "\n" + after;
        }
    } road;
    return {road.go(kind), base};
}

TEST(FeedbackServerAbsentTest, TheFormBehavesTheSameWhetherTheServerIsUpHangsOrIsGone) {
    RoadRun up = feedbackRoad(Server::Up);
    RoadRun hangs = feedbackRoad(Server::Hangs);
    RoadRun gone = feedbackRoad(Server::NotListening);
    ::unsetenv("VELMORA_FEEDBACK_URL");
    std::string expected = replaceAll(up.dump, up.base, "BASE");
    EXPECT_NE(expected.find("BASE/app/addComment.php"), std::string::npos);
    EXPECT_NE(expected.find("\"screen\":\"CommentSence\""), std::string::npos) << expected;
    EXPECT_EQ(replaceAll(hangs.dump, hangs.base, "BASE"), expected);
    EXPECT_EQ(replaceAll(gone.dump, gone.base, "BASE"), expected);
}

TEST_F(FeedbackRequestTest, ClosingTheAppWithARequestInFlightReturnsWithinASecond) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    pointServerAt(hanging.baseUrl());
    openForm(formNamed("CommentSence"));
    typeIntoBox("in flight");
    tapPicture("comment_btn_commit.png");
    ASSERT_TRUE(hanging.waitForRequests(1, 5));
    ASSERT_EQ(platform().http().inFlight(), 1u);
    auto start = std::chrono::steady_clock::now();
    session_.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

TEST(FeedbackServerAddress, BuildSettingUnlessTheEnvironmentPointsElsewhere) {
    const std::string built = VELMORA_FEEDBACK_BASE_URL;
    ::unsetenv("VELMORA_FEEDBACK_URL");
    EXPECT_EQ(feedbackServerUrl("/app/addComment.php"), built + "/app/addComment.php");
    ::setenv("VELMORA_FEEDBACK_URL", "http://127.0.0.1:8123/", 1);
    EXPECT_EQ(feedbackServerUrl("/app/delAccount.php"), "http://127.0.0.1:8123/app/delAccount.php");
    ::setenv("VELMORA_FEEDBACK_URL", "", 1);
    EXPECT_EQ(feedbackServerUrl("/app/accountUpdate.php"), built + "/app/accountUpdate.php");
    ::unsetenv("VELMORA_FEEDBACK_URL");
}

TEST(FeedbackServerAddress, AnOverrideAwayFromThisMachineIsIgnoredWithOneLine) {
    const std::string built = VELMORA_FEEDBACK_BASE_URL;
    testing::internal::CaptureStderr();
    ::setenv("VELMORA_FEEDBACK_URL", "http://collector.example.net/", 1);
    EXPECT_EQ(feedbackServerUrl("/app/addComment.php"), built + "/app/addComment.php");
    EXPECT_EQ(feedbackServerUrl("/app/delAccount.php"), built + "/app/delAccount.php");
    ::setenv("VELMORA_FEEDBACK_URL", "http://[::1]:8123", 1);
    EXPECT_EQ(feedbackServerUrl("/app/delAccount.php"), "http://[::1]:8123/app/delAccount.php");
    ::unsetenv("VELMORA_FEEDBACK_URL");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("VELMORA_FEEDBACK_URL is ignored"), std::string::npos) << err;
}

}  // namespace
