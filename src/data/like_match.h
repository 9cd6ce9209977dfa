#pragma once

#include <string_view>

struct sqlite3;

// SQLite's two-argument LIKE, rebuilt so that the verse search can skip the
// per-character decoding of the poem text: `text LIKE pattern` gives exactly
// what SQLite's own LIKE gives (ASCII letters without case, "%" and "_" as
// wildcards, no escape character, both texts ending at a NUL byte, invalid
// UTF-8 read the way SQLite reads it).
namespace like_match {

// `pattern` and `text` are NUL-terminated; their views may reach past a NUL.
bool matches(std::string_view pattern, std::string_view text);

// Replaces LIKE with two arguments on `db` by `matches`; LIKE ... ESCAPE keeps
// SQLite's own function. Returns false when SQLite refuses.
bool install(sqlite3* db);

}  // namespace like_match
