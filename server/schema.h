#pragma once

#include <string>
#include <vector>

namespace velmora_server {

enum class Dialect { Sqlite, Postgres };

// The schema's steps, oldest first; step N brings a database to version N.
// Both stores run the same steps, told apart only by how a row id is made.
std::vector<std::string> schemaMigrations(Dialect dialect);

// Kept in a table of its own ("schema_version"), the same in both databases.
constexpr const char* kVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

}  // namespace velmora_server
