/*
 * Sets up the deletion form as a table of rules for FeedbackForm, with a confirm button but no
 * text box.
 */
#include "feedback/del_account_sence.h"

namespace {
// Confirm must start enabled: without a box no text change would ever wake it. With sendsComment
// false, sending stores an empty comment over the last one.
const FeedbackFormRules kRules{
    .screenName = "DelAccountSence",
    .background = "del_account_bg.png",
    .title = "del_account_title.png",
    .titleY = 70,
    .showsIdLine = false,
    .explanationKey = "del_acount_content",
    .explanationFontSize = 50,
    .explanationY = 35,
    .explanationBox = {760, 800},
    .hasInputBox = false,
    .boxY = 0,
    .boxScale = 0,
    .boxStartsWithLastComment = false,
    .confirmPicture = "del_account_btn_ok.png",
    .leavePicture = "comment_btn_back.png",
    .buttonsY = 13,
    .statusY = 24,
    .confirmEnabledAtStart = true,
    .dialogPicture = "del_account_dialog_bg.png",
    .effectOnlyWhileSoundOpen = true,
    .path = "/app/delAccount.php",
    .sendsComment = false,
};
}  // namespace

DelAccountSence::DelAccountSence() : FeedbackForm(kRules) {}

std::shared_ptr<stage::Scene> DelAccountSence::createScene() {
    return buildScene<DelAccountSence>();
}
