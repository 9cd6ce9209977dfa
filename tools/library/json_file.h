#pragma once

#include <rapidjson/document.h>

#include <filesystem>

// Parses a whole JSON file into `doc`; false when it cannot be read or parsed.
bool readJsonFile(const std::filesystem::path& file, rapidjson::Document& doc);
