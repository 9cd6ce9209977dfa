#pragma once

#include <string>

// The stored setting a deployer writes to point the desktop app at the
// school's server ("https://feedback.school.example"); http and https only.
inline constexpr const char* kFeedbackServerKey = "feedback_server_url";

// Where the three forms are posted: the environment's VELMORA_FEEDBACK_URL
// when that is set, not empty and a loopback address (read each time, so a
// test can point the app at a server on 127.0.0.1; any other override is
// ignored, said once on stderr); else `stored` (the setting above) when it
// is an http or https address; else the build's VELMORA_FEEDBACK_BASE_URL,
// empty by default. Empty means no server on the desktop, and the page's own
// origin in the browser (the paths stay relative).
std::string feedbackServerBase(const std::string& stored = "");
// The base followed by `path` ("/app/addComment.php").
std::string feedbackServerUrl(const std::string& path, const std::string& stored = "");
// Whether a post to `base` has anywhere to go.
bool feedbackServerSet(const std::string& base);
