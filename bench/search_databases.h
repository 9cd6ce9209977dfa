#pragma once

// The databases both search benchmarks run on, and their scratch folders.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "anthology/anthology_queries.h"

namespace search_databases {

inline std::string fromEnv(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// ("real", file) and ("stress", file): the first two arguments left after
// the benchmark flags, else VELMORA_REAL_DB / VELMORA_STRESS_DB, else the
// built collection and none. An empty file means none was given.
inline std::vector<std::pair<std::string, std::string>> fromCommandLine(int argc, char** argv) {
    std::string real = fromEnv("VELMORA_REAL_DB",
                               std::string(VELMORA_DEFAULT_RESOURCES) + "/" + anthology::kDatabase);
    std::string stress = fromEnv("VELMORA_STRESS_DB", "");
    if (argc > 1) {
        real = argv[1];
    }
    if (argc > 2) {
        stress = argv[2];
    }
    return {{"real", real}, {"stress", stress}};
}

// A new empty folder under the temporary one, its path ending in "/"; empty
// when it cannot be made.
inline std::string scratchFolder(const std::string& stem) {
    std::string dir = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    return ::mkdtemp(dir.data()) ? dir + "/" : std::string();
}

}  // namespace search_databases
