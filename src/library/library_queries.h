#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"

// The statements on the library ("velmora_library.db" in the resource
// folder), whose row ids are its ranking: famous first, then collection order.
namespace library {

inline constexpr const char* kDatabase = "velmora_library.db";

struct Criteria {
    std::string author, title, text;  // LIKE patterns between "%"s; empty = any
    int dynasty = 0, form = 0;        // 0 = any
};

// Whether the library opens and reads as one (a missing or damaged file does not).
bool available(ResourcesDbSqliteManager& db);
// The ids of every matching text, ranked. `db` opens the resource folder.
std::vector<int64_t> searchIds(ResourcesDbSqliteManager& db, const Criteria& c);
// "id", "title", "author", "body" of the given texts, by id.
QueryResult listRows(ResourcesDbSqliteManager& db, const std::vector<int64_t>& ids);
// The whole row of one text, with its dynasty's name as "dynasty_name".
QueryResult textRow(ResourcesDbSqliteManager& db, int64_t id);
// "num", "name" of the dynasties or the forms, by number.
QueryResult names(ResourcesDbSqliteManager& db, const char* table);
// The first line of `body` holding `text` (the first line when none or no text).
std::string matchingLine(const std::string& body, const std::string& text);

// `line` with the first `text` in it between 「 and 」 (as it is when it holds none).
std::string markMatch(const std::string& line, const std::string& text);
// A result row's text: "title · author · line", cut after kRowCharacters
// characters with "…".
inline constexpr size_t kRowCharacters = 26;
std::string rowText(const std::string& title, const std::string& author, const std::string& line);

}  // namespace library
