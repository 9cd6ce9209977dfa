#pragma once

#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"

// The statements on the first collection, each run as open, one statement,
// close. An unopenable database gives an empty result.
namespace anthology {

inline constexpr const char* kDatabase = "velmora_v3.db";

// "D_NUM", "D_KIND" of every kind, by "D_NUM".
QueryResult searchKinds(ResourcesDbSqliteManager& db);
// The highest "D_NUM" of the kinds, 0 when there are none: the stored kind
// criterion is read within 0 … this.
int lastKindNumber(ResourcesDbSqliteManager& db);
// "D_ID", "D_TITLE", "D_AUTHOR", "D_KIND" of the poems matching every given
// criterion (kind 0 and empty texts match all), by "D_ID". The texts are LIKE
// patterns between "%"s, bound as parameters. Reads only the poems the
// database's search index names, where it has one.
QueryResult searchPoems(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                        const std::string& title, const std::string& verse);
// The same search by the LIKE query alone, reading every poem.
QueryResult searchPoemsPlain(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                             const std::string& title, const std::string& verse);
// The "D_ID"s searchPoems would list, in its order, without their texts.
std::vector<int> searchPoemIds(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                               const std::string& title, const std::string& verse);
// "D_ID", "D_TITLE", "D_AUTHOR", "D_KIND" of the given poems, by "D_ID".
QueryResult listRows(ResourcesDbSqliteManager& db, const std::vector<int>& ids);
// The whole "t_shi" row of one poem, or nothing.
QueryResult searchPoem(ResourcesDbSqliteManager& db, int id);

}  // namespace anthology
