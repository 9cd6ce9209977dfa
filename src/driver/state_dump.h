#pragma once

#include <string>

namespace stage {
class Platform;
}

// The whole observable state as one JSON object (the script driver's `dump`).
std::string dumpState(stage::Platform& platform, const std::string& screenName, bool ended);
