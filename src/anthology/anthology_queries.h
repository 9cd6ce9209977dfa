#pragma once

#include <string>

#include "data/resources_db_sqlite_manager.h"

// The statements on the first collection, each run as open, one statement,
// close. An unopenable database gives an empty result.
namespace anthology {

inline constexpr const char* kDatabase = "velmora_v3.db";

// "D_NUM", "D_KIND" of every kind, by "D_NUM".
QueryResult searchKinds(ResourcesDbSqliteManager& db);
// "D_ID", "D_TITLE", "D_AUTHOR", "D_KIND" of the poems matching every given
// criterion (kind 0 and empty texts match all), by "D_ID". The texts are LIKE
// patterns between "%"s, bound as parameters.
QueryResult searchPoems(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                        const std::string& title, const std::string& verse);
// The whole "t_shi" row of one poem, or nothing.
QueryResult searchPoem(ResourcesDbSqliteManager& db, int id);

}  // namespace anthology
