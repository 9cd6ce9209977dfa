/*
 * Picks the base address the forms post to. The build's default comes first, a stored web address
 * replaces it, and a loopback address from the environment replaces both. The choice is made
 * afresh on each call; what persists between calls is the pair of flags that limit each warning to
 * one line per run.
 */
#include "feedback/feedback_server.h"

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/system/loopback_url.h"

namespace {

bool isWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

std::string feedbackServerBase(const std::string& stored) {
    std::string base = VELMORA_FEEDBACK_BASE_URL;
    if (!stored.empty()) {
        if (isWebAddress(stored)) {
            base = stored;
        } else {
            static bool said = false;
            if (!said) {
                said = true;
                stage::logLine(std::string("velmora: the setting ") + kFeedbackServerKey +
                               " is ignored: it is not an http or https address");
            }
        }
    }
    // getenv returns null for a missing name, so the pointer is tested before it is read; a
    // variable set to nothing counts as unset.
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

std::string feedbackServerUrl(const std::string& path, const std::string& stored) {
    return feedbackServerBase(stored) + path;
}

bool feedbackServerSet(const std::string& base) {
#ifdef __EMSCRIPTEN__
    // The site's own server takes the forms: relative paths reach it.
    (void)base;
    return true;
#else
    return !base.empty();
#endif
}
