#pragma once

#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"

// Building blocks of the readers' statements.

// Opens `database`, runs one statement with `params` bound, closes again; an
// unopenable database gives an empty result.
QueryResult runOnce(ResourcesDbSqliteManager& db, const char* database, const std::string& sql,
                    const std::vector<SqlParam>& params);

// For a non-empty `text`: " AND <column> LIKE ?" with "%<text>%" bound, so
// "%" and "_" keep their LIKE meaning and nothing else of the text is read.
void addContains(std::string& sql, std::vector<SqlParam>& params, const char* column,
                 const std::string& text);
