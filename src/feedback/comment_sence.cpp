/*
 * Sets up the comment form as a table of rules for FeedbackForm, and holds the package id that
 * FeedbackForm sends.
 */
#include "feedback/comment_sence.h"

const std::string CommentSence::packge = "com.norvik.velmora";

namespace {
// The null explanationKey makes init skip the explanation label, so its size, position and box are
// unused. Confirm wakes with the first text typed.
const FeedbackFormRules kRules{
    .screenName = "CommentSence",
    .background = "comment_bg.png",
    .title = "comment_title.png",
    .titleY = 73,
    .showsIdLine = true,
    .explanationKey = nullptr,
    .explanationFontSize = 0,
    .explanationY = 0,
    .explanationBox = {},
    .hasInputBox = true,
    .boxY = 55,
    .boxScale = 0.8f,
    .boxStartsWithLastComment = false,
    .confirmPicture = "comment_btn_commit.png",
    .leavePicture = "comment_btn_cancel.png",
    .buttonsY = 37,
    .statusY = 28,
    .confirmEnabledAtStart = false,
    .dialogPicture = "comment_dialog_bg.png",
    .effectOnlyWhileSoundOpen = false,
    .path = "/app/addComment.php",
    .sendsComment = true,
};
}  // namespace

CommentSence::CommentSence() : FeedbackForm(kRules) {}

std::shared_ptr<stage::Scene> CommentSence::createScene() {
    return buildScene<CommentSence>();
}
