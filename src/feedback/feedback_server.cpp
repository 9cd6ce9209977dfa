#include "feedback/feedback_server.h"

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/system/loopback_url.h"

std::string feedbackServerBase() {
    std::string base = VELMORA_FEEDBACK_BASE_URL;
    const char* overridden = std::getenv("VELMORA_FEEDBACK_URL");
    if (overridden && *overridden) {
        // Users' comments and ids must not be sent elsewhere by an environment variable.
        if (stage::isLoopbackUrl(overridden)) {
            base = overridden;
        } else {
            static bool said = false;
            if (!said) {
                said = true;
                stage::logLine(
                    "velmora: VELMORA_FEEDBACK_URL is ignored: only a loopback address "
                    "(127.0.0.0/8, ::1, localhost) may replace the feedback server");
            }
        }
    }
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string feedbackServerUrl(const std::string& path) {
    return feedbackServerBase() + path;
}
