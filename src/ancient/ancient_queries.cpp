/*
 * Builds the two SELECTs on the poems, both over the same join, and runs them on the caller's
 * database manager. The search opens and closes the database itself around the index-narrowed
 * query, while the lookup of a single poem leaves that to runOnce.
 */
#include "ancient/ancient_queries.h"

#include "data/search_index.h"
#include "reader/content_query.h"

namespace ancient {

namespace {

// A poem whose author row is missing still comes with every poem column.
const char* const kPoemWithAuthor =
    " FROM t_shici LEFT JOIN t_author ON t_shici.fk_author_id = t_author.id";

}  // namespace

QueryResult searchPoems(ResourcesDbSqliteManager& db, const std::string& author,
                        const std::string& title, const std::string& verse) {
    std::string sql =
        "SELECT t_shici.id AS id, t_shici.d_title AS d_title, t_author.d_name AS "
        "d_name";
    sql += kPoemWithAuthor;
    // Holds for every row, so the conditions from addContains can follow it in the same way
    // whichever texts are given.
    sql += " WHERE 1 = 1";
    std::vector<SqlParam> params;
    addContains(sql, params, "t_author.d_name", author);
    addContains(sql, params, "t_shici.d_title", title);
    addContains(sql, params, "t_shici.d_content", verse);
    QueryResult result;
    // When the open fails, the result stays empty and closeDataBase is not called.
    if (db.openSqliteDatebase(kDatabase)) {
        result =
            search_index::narrowedQuery(db, sql, params, "t_shici.id", "ORDER BY t_shici.id ASC",
                                        {{"author", author}, {"title", title}, {"verse", verse}});
        db.closeDataBase();
    }
    return result;
}

QueryResult searchPoem(ResourcesDbSqliteManager& db, int id) {
    std::string sql =
        "SELECT t_shici.d_filename AS d_filename, t_shici.d_title AS d_title, "
        "t_author.d_name AS d_name, t_shici.d_content AS d_content, "
        "t_shici.d_yiwen AS d_yiwen, t_shici.d_zhushi AS d_zhushi, "
        "t_shici.d_shangxi AS d_shangxi, t_author.d_jianjie AS d_jianjie";
    sql += kPoemWithAuthor;
    sql += " WHERE t_shici.id = ?";
    // The id is bound to the "?", not written into the statement.
    return runOnce(db, kDatabase, sql, {int64_t(id)});
}

}  // namespace ancient
