#pragma once

#include <memory>

#include "feedback/feedback_form.h"

// The account-update form: starts with the text sent last, sends the edit.
class AccountUpdateSence : public FeedbackForm {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    AccountUpdateSence();
};
