#pragma once

#include <memory>
#include <string>

#include "feedback/feedback_form.h"

// The feedback form: a comment typed and sent with the user id.
class CommentSence : public FeedbackForm {
  public:
    // The application's package id, sent with every form.
    static const std::string packge;

    static std::shared_ptr<stage::Scene> createScene();
    CommentSence();
};
