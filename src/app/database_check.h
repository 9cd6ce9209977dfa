#pragma once

#include <string>
#include <vector>

// True when `path` is a regular file that SQLite reads as a whole database
// holding every one of `tables`, each readable. A truncated file fails here:
// its header promises more pages than the file has.
bool isUsableDatabase(const std::string& path, const std::vector<std::string>& tables);
