#pragma once

#include <string>
#include <vector>

#include "server/store.h"

namespace velmora_server {

// The read-only page for the people who read the feedback: the newest
// records, newest first, every text escaped.
std::string adminPage(const std::vector<Record>& records, std::size_t shownAtMost);

}  // namespace velmora_server
