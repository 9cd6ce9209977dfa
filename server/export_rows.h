#pragma once

#include <string>
#include <vector>

#include "server/store.h"

namespace velmora_server {

// RFC 4180 with a header line. A comment that a spreadsheet would take for a
// formula (its first character "=", "+", "-", "@", a tab or a carriage return)
// is written with a "'" before it, so opening the export runs nothing.
std::string recordsAsCsv(const std::vector<Record>& records);
// A JSON array of objects with the fields of Record, the texts exact.
std::string recordsAsJson(const std::vector<Record>& records);
// One line per record for a terminal: control characters are shown as
// escapes ("\n", "\x1b"), so a comment cannot move the cursor or recolour it.
std::string recordsAsListing(const std::vector<Record>& records);

}  // namespace velmora_server
