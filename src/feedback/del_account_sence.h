#pragma once

#include <memory>

#include "feedback/feedback_form.h"

// The account-deletion request: an explanation and one confirm button.
class DelAccountSence : public FeedbackForm {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    DelAccountSence();
};
