#include "feedback/feedback_server.h"

#include <cstdlib>

std::string feedbackServerBase() {
    const char* overridden = std::getenv("VELMORA_FEEDBACK_URL");
    std::string base = overridden && *overridden ? overridden : VELMORA_FEEDBACK_BASE_URL;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string feedbackServerUrl(const std::string& path) {
    return feedbackServerBase() + path;
}
