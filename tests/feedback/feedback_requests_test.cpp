/*
 * Follows a feedback post from the form to a local test server and back: the body sent, the text
 * stored, what the form says when the server fails, and which server address is chosen. The form
 * tests type, tap the confirm button, then wait for the server's request count or for
 * settleRequests() before they look at the outcome. Posts are counted both in the platform's
 * journal, which also holds failed ones, and in the server's own list. The address tests change
 * VELMORA_FEEDBACK_URL for the whole process and unset it when done.
 */
#include <algorithm>
#include <chrono>
#include <utility>

#include <gtest/gtest.h>

#include "data/text_helpers.h"
#include "feedback/feedback_server.h"
#include "form_fixture.h"
#include "platform/scene/label.h"
#include "platform/system/http_form.h"
#include "platform/system/text_store.h"

using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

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
        // The first pass uses the form opened above for reading the id. Later passes need a new
        // one, because a form that was sent takes no further input.
        if (sent > 0) {
            openForm(formNamed("CommentSence"));
        }
        typeIntoBox(comment);
        tapPicture("comment_btn_commit.png");
        ++sent;
        // The count is the total since the server started, so sent has to be raised before the
        // wait; otherwise the wait would be met by the previous request.
        ASSERT_TRUE(server_->waitForRequests(sent, 5));
        auto r = server_->requests().back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/app/addComment.php");
        EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        // The comparison covers the order of the fields as well as their values. The typed
        // "&userid=123" must stay inside the comment; sent unencoded, it would split off as an
        // extra field.
        Fields expected{{"packge", "com.norvik.velmora"}, {"comment", comment}, {"userid", id}};
        EXPECT_EQ(formFields(r.body), expected);
        // Byte for byte: spaces as "+", everything else percent-encoded.
        EXPECT_EQ(r.body, "packge=com.norvik.velmora&comment=" + stage::formEncode(comment) +
                              "&userid=" + id);
        EXPECT_EQ(settings().getStringForKey("user_comment", "?"), comment);

        const auto& journal = platform().journal().http;
        // The journal runs on through all passes, so its size equals the number of comments sent
        // so far.
        ASSERT_EQ(journal.size(), sent);
        EXPECT_EQ(journal.back().method, "POST");
        EXPECT_EQ(journal.back().url, server_->baseUrl() + "/app/addComment.php");
        EXPECT_EQ(journal.back().body, r.body);
    }
}

TEST_F(FeedbackRequestTest, AccountUpdateSendsTheEditedStoredText) {
    startToMenu();
    // The text must be stored before the form opens, since the form fills its box from it on
    // opening. Typing then adds to the end: "旧的 & old" and "+新" become one comment, with both the
    // & and the + to be kept through the encoding.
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
    // The comment field is missing altogether, not sent empty: userid follows packge directly.
    EXPECT_EQ(r.body, "packge=com.norvik.velmora&userid=" + userId());
    // The fallback "?" tells a stored empty text from a key that is not there.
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
        // Taken before the confirm tap, because the later taps go to this spot whatever lies on it
        // by then, not to a picture looked up again.
        stage::Vec2 where = node_query::centre(*confirm);
        size_t before = platform().journal().http.size();
        tapPicture(form.confirm);
        // Checked before settleRequests(), so the button must go dead with the tap itself and not
        // with the server's answer.
        EXPECT_FALSE(confirm->isEnabled());
        settleRequests();
        EXPECT_TRUE(dialogShown(form));
        // Where the confirm button lies, again and again; and a try to type on.
        for (int i = 0; i < 3; ++i) {
            session().tapAt(where);
        }
        if (form.hasBox) {
            std::string text = box()->getText();
            // The results of focus and type are ignored on purpose; what counts is that the box's
            // text stays the same.
            session().focus(kPlaceholder);
            session().type("more");
            EXPECT_EQ(box()->getText(), text) << "the box takes no input once sent";
        }
        settleRequests();
        // The journal shows that the app sent one post and the server's list that one arrived.
        // Both can be measured against the same starting count because server_ received all posts
        // made earlier in this test.
        EXPECT_EQ(platform().journal().http.size(), before + 1);
        EXPECT_EQ(server_->requests().size(), before + 1);
        EXPECT_EQ(session().screenName(), form.name);
    }
}

// How the feedback server can fail to take a post.
enum class Failure { NotListening, ErrorStatus, NoAnswer, Huge, Garbage, CutShort };

// One way of failing and the key of the text that the form must show for it. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    Failure failure;
    const char* reasonKey;
};

class FeedbackFailureTest : public FormFixture, public ::testing::WithParamInterface<FailureCase> {
  protected:
    // Looks the wording up by key, so a change to the texts themselves does not break the tests.
    std::string text(const std::string& key) { return platform().texts().valueForKey(key); }
    // The whole text must match and the label must really be visible; a matching label inside a
    // hidden parent does not count.
    bool labelShown(const std::string& shown) {
        for (auto* l : all<stage::Label>()) {
            if (l->getString() == shown && l->isEffectivelyVisible()) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(FeedbackFailureTest, EachFormSaysSoKeepsTheTextAndThanksOnlyAfterTheServerTookIt) {
    const FailureCase& c = GetParam();
    using Mode = HttpTestServer::Mode;
    // NotListening also ends up at CutShort here, which has no effect: that case never uses
    // failingServer's address and posts to an unused port instead.
    const Mode mode = c.failure == Failure::ErrorStatus ? Mode::Error
                      : c.failure == Failure::NoAnswer  ? Mode::Hold
                      : c.failure == Failure::Huge      ? Mode::Huge
                      : c.failure == Failure::Garbage   ? Mode::Garbage
                                                        : Mode::CutShort;
    HttpTestServer failingServer(mode);
    const std::string failing = c.failure == Failure::NotListening
                                    ? "http://127.0.0.1:" + std::to_string(unusedLocalPort())
                                    : failingServer.baseUrl();
    for (const auto& form : allForms()) {
        SCOPED_TRACE(form.name);
        pointServerAt(failing);
        openForm(form);
        // Short timeouts, set before the confirm tap, let the NoAnswer case end soon instead of
        // holding up settleRequests().
        platform().http().setTimeouts({300, 600});
        if (form.hasBox) {
            typeIntoBox("反馈 & more");
        }
        const std::string typed = form.hasBox ? box()->getText() : "";
        // This is a reference, so its size grows with later posts, while before keeps the count
        // from ahead of the first try.
        const auto& journal = platform().journal().http;
        size_t before = journal.size();
        tapPicture(form.confirm);
        // Only a server that holds its answer keeps the form in its sending state long enough to
        // look at; in the other cases the failure may already have come in.
        if (c.failure == Failure::NoAnswer) {
            EXPECT_FALSE(button(form.confirm)->isEnabled())
                << "no second post while one is on its way";
            EXPECT_TRUE(labelShown(text("form_sending")));
            EXPECT_FALSE(dialogShown(form));
        }
        settleRequests();

        std::string reason = text(c.reasonKey);
        // Puts the status of the failing server into the expected text, so a message that left the
        // placeholder unfilled would not match.
        string_replace(reason, "{status}", "503");
        // The expected label has two lines, the reason and the way on; forms with a box use a
        // different second line.
        const std::string said =
            reason + "\n" + text(form.hasBox ? "form_retry_text" : "form_retry");
        EXPECT_FALSE(dialogShown(form)) << "no thanks for a post the server did not take";
        EXPECT_TRUE(labelShown(said)) << said;
        EXPECT_TRUE(button(form.confirm)->isEnabled());
        if (form.hasBox) {
            EXPECT_EQ(box()->getText(), typed);
            EXPECT_TRUE(box()->isEnabled());
        }
        EXPECT_EQ(journal.size(), before + 1);

        // Another try once the server is back: one more post, and now the thanks.
        pointServerAt(server_->baseUrl());
        // The failed try went to another address, so this count has to rise by exactly one for the
        // retry.
        size_t received = server_->requests().size();
        tapPicture(form.confirm);
        settleRequests();
        // Two more than at the start: the failed post stays in the journal beside the retry.
        EXPECT_EQ(journal.size(), before + 2);
        ASSERT_EQ(server_->requests().size(), received + 1);
        if (form.hasBox) {
            // Index 1 is the comment, as the fields come in the order packge, comment, userid. The
            // retry must carry the same text without the user typing it again.
            EXPECT_EQ(formFields(server_->requests().back().body)[1].second, typed);
        }
        EXPECT_TRUE(dialogShown(form));
        EXPECT_FALSE(labelShown(said));
        EXPECT_FALSE(button(form.confirm)->isEnabled());
    }
}

// The closing lambda names the runs after their cases, so the third one ends in NoAnswer instead
// of the index 2.
INSTANTIATE_TEST_SUITE_P(
    Servers, FeedbackFailureTest,
    ::testing::Values(FailureCase{"NotListening", Failure::NotListening,
                                  "form_failed_no_connection"},
                      FailureCase{"ErrorStatus", Failure::ErrorStatus, "form_failed_declined"},
                      FailureCase{"NoAnswer", Failure::NoAnswer, "form_failed_no_answer"},
                      // The server answered: not "could not reach it".
                      FailureCase{"HugeReply", Failure::Huge, "form_failed_unusable"},
                      FailureCase{"GarbageReply", Failure::Garbage, "form_failed_unusable"},
                      FailureCase{"CutShortReply", Failure::CutShort, "form_failed_unusable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackRequestTest, AnAnswerAfterTheFormWasLeftTouchesNothing) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    pointServerAt(hanging.baseUrl());
    openForm(formNamed("CommentSence"));
    platform().http().setTimeouts({300, 600});
    typeIntoBox("gone before the answer");
    tapPicture("comment_btn_commit.png");
    // The form is left while the server still holds the answer, so the request can only end after
    // the form's screen is gone.
    tapPicture("comment_btn_cancel.png");
    ASSERT_TRUE(waitForScreen("MenuSence"));
    settleRequests();
    // Gives a late callback some frames to run in before the screen is checked again.
    session().wait(0.1);
    EXPECT_EQ(session().screenName(), "MenuSence");
    EXPECT_EQ(platform().http().inFlight(), 0u);
}

TEST_F(FeedbackRequestTest, ClosingTheAppWithARequestInFlightReturnsWithinASecond) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    pointServerAt(hanging.baseUrl());
    openForm(formNamed("CommentSence"));
    typeIntoBox("in flight");
    tapPicture("comment_btn_commit.png");
    // Waits until the server has the request, so the session is closed with a post truly under way
    // and not one still waiting to start.
    ASSERT_TRUE(hanging.waitForRequests(1, 5));
    ASSERT_EQ(platform().http().inFlight(), 1u);
    auto start = std::chrono::steady_clock::now();
    // The timeouts are not shortened in this test, so closing must give the request up rather than
    // wait for it. The time is taken from a steady clock, which changes to the system time do not
    // affect.
    session_.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

TEST(FeedbackServerAddress, BuildSettingUnlessTheEnvironmentPointsElsewhere) {
    const std::string built = VELMORA_FEEDBACK_BASE_URL;
    ::unsetenv("VELMORA_FEEDBACK_URL");
    EXPECT_EQ(feedbackServerUrl("/app/addComment.php"), built + "/app/addComment.php");
    ::setenv("VELMORA_FEEDBACK_URL", "http://127.0.0.1:8123/", 1);
    // The slash at the end of the address and the one at the start of the path become a single
    // one.
    EXPECT_EQ(feedbackServerUrl("/app/delAccount.php"), "http://127.0.0.1:8123/app/delAccount.php");
    ::setenv("VELMORA_FEEDBACK_URL", "", 1);
    // A variable that is set but empty counts as not set.
    EXPECT_EQ(feedbackServerUrl("/app/accountUpdate.php"), built + "/app/accountUpdate.php");
    ::unsetenv("VELMORA_FEEDBACK_URL");
}

TEST(FeedbackServerAddress, AnOverrideAwayFromThisMachineIsIgnoredWithOneLine) {
    const std::string built = VELMORA_FEEDBACK_BASE_URL;
    // Capturing has to begin before the first lookup, since that is when the line may be written.
    // The first two lookups both ignore the override, yet one line is expected for both, and the
    // loopback address after them adds none.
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

namespace {

TEST_F(FeedbackRequestTest, TheStoredServerSettingPointsTheFormsAtASchoolsServer) {
    ::unsetenv("VELMORA_FEEDBACK_URL");
    openForm(formNamed("CommentSence"));
    // Stored after the form was opened and before the tap: the address is looked up on sending, so
    // the new setting already applies to this form.
    settings().setStringForKey(kFeedbackServerKey, server_->baseUrl() + "/");
    typeIntoBox("到学校的服务器");
    tapPicture("comment_btn_commit.png");
    ASSERT_TRUE(server_->waitForRequests(1, 5));
    EXPECT_EQ(server_->requests().back().path, "/app/addComment.php");
    EXPECT_EQ(platform().journal().http.back().url, server_->baseUrl() + "/app/addComment.php");
}

TEST(FeedbackServerAddress, TheEnvironmentThenTheStoredSettingThenTheBuild) {
    const std::string built = VELMORA_FEEDBACK_BASE_URL;
    testing::internal::CaptureStderr();
    ::unsetenv("VELMORA_FEEDBACK_URL");
    struct Case {
        const char* environment;
        const char* stored;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "https://feedback.school.example/", "https://feedback.school.example"},
        {nullptr, "http://10.0.0.2:8090", "http://10.0.0.2:8090"},
        {nullptr, "", built},
        {nullptr, "ftp://files.example", built},
        {nullptr, "feedback.school.example", built},
        {"http://127.0.0.1:8123", "https://feedback.school.example", "http://127.0.0.1:8123"},
        {"http://collector.example.net", "https://feedback.school.example",
         "https://feedback.school.example"},
    };
    for (const auto& c : cases) {
        if (c.environment) {
            ::setenv("VELMORA_FEEDBACK_URL", c.environment, 1);
        } else {
            ::unsetenv("VELMORA_FEEDBACK_URL");
        }
        EXPECT_EQ(feedbackServerBase(c.stored), c.expected) << c.stored;
    }
    ::unsetenv("VELMORA_FEEDBACK_URL");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("feedback_server_url is ignored"), std::string::npos) << err;
    // An empty setting means that no server was chosen, in line with the third row above.
    EXPECT_FALSE(feedbackServerSet(""));
    EXPECT_TRUE(feedbackServerSet("http://127.0.0.1:8090"));
}

}  // namespace
