#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "library_text.h"

// The texts of the app's own content databases (the anthology's
// "velmora_v3.db", the second collection's "gushici.db"), in simplified
// characters, each knowing where it came from. A missing or unreadable
// database gives no texts and an error line.
std::vector<LibraryText> readCurated(const std::filesystem::path& anthology,
                                     const std::filesystem::path& ancient, std::string& error);
