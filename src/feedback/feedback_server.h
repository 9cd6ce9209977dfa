#pragma once

#include <string>

// Where the three forms are posted: the build's VELMORA_FEEDBACK_BASE_URL, or
// the environment's VELMORA_FEEDBACK_URL when that is set, not empty and a
// loopback address (read each time, so a test can point the app at a server
// on 127.0.0.1). Any other override is ignored, said once on stderr.
std::string feedbackServerBase();
// The base followed by `path` ("/app/addComment.php").
std::string feedbackServerUrl(const std::string& path);
