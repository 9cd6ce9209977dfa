#pragma once

#include <string>

struct sqlite3;

// What SQLite's refusals and answers mean for the learner's record.
namespace record_sqlite {

// Why SQLite refused, in words for the line on stderr.
std::string reasonOf(sqlite3* db, int code);
// The file is not a database of any kind, or one with damaged pages.
bool isDamage(int code);
std::string damageOf(int code);

// The first row of a statement: its step's result code and first column.
struct FirstRow {
    int rc = 0;
    int value = 0;
    std::string text;
};
FirstRow firstRow(sqlite3* db, const char* sql);

// A file name as a SQLite URI path.
std::string uriPath(const std::string& path);

}  // namespace record_sqlite
