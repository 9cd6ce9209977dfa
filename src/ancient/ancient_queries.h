#pragma once

#include <string>

#include "data/resources_db_sqlite_manager.h"

// The statements on the second collection, each run as open, one statement,
// close. An unopenable database gives an empty result.
namespace ancient {

inline constexpr const char* kDatabase = "gushici.db";

// "id", "d_title" and the author's "d_name" (empty for a poem without an
// author row) of the poems whose author, title and text contain the given
// texts (empty texts match all), by "id". The texts are LIKE patterns
// between "%"s, bound as parameters. Reads only the poems the database's
// search index names, where it has one.
QueryResult searchPoems(ResourcesDbSqliteManager& db, const std::string& author,
                        const std::string& title, const std::string& verse);
// One poem with its author's columns: "d_filename", "d_title", "d_name",
// "d_content", "d_yiwen", "d_zhushi", "d_shangxi", "d_jianjie"; or nothing.
QueryResult searchPoem(ResourcesDbSqliteManager& db, int id);

}  // namespace ancient
