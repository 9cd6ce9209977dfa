/*
 * Sets up the account-update form: a table of rules handed to FeedbackForm, which builds the
 * screen and sends the text.
 */
#include "feedback/account_update_sence.h"

namespace {
// The box may open with text in it, yet confirm starts disabled: it wakes when the user changes
// the text to something not empty. Positions are in percent.
const FeedbackFormRules kRules{
    .screenName = "AccountUpdateSence",
    .background = "comment_update_bg.png",
    .title = "comment_update_title.png",
    .titleY = 73,
    .showsIdLine = false,
    .explanationKey = "update_acount_content",
    .explanationFontSize = 44,
    .explanationY = 50.5f,
    .explanationBox = {760, 400},
    .hasInputBox = true,
    .boxY = 43.5f,
    .boxScale = 0.7f,
    .boxStartsWithLastComment = true,
    .confirmPicture = "comment_update_btn_ok.png",
    .leavePicture = "comment_btn_cancel.png",
    .buttonsY = 10,
    .statusY = 22,
    .confirmEnabledAtStart = false,
    .dialogPicture = "comment_update_dialog_bg.png",
    .effectOnlyWhileSoundOpen = false,
    .path = "/app/accountUpdate.php",
    .sendsComment = true,
};
}  // namespace

AccountUpdateSence::AccountUpdateSence() : FeedbackForm(kRules) {}

std::shared_ptr<stage::Scene> AccountUpdateSence::createScene() {
    return buildScene<AccountUpdateSence>();
}
