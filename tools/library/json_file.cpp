/*
 * Loads the file's bytes into memory and parses them there; `doc` copies its strings, so the
 * buffer may go.
 */
#include "json_file.h"

#include <fstream>
#include <sstream>

bool readJsonFile(const std::filesystem::path& file, rapidjson::Document& doc) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string json = buffer.str();
    doc.Parse(json.c_str(), json.size());
    return in && !doc.HasParseError();
}
