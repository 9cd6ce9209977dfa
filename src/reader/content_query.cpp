/*
 * Runs a single statement between opening and closing a database, and extends statements by
 * optional text conditions.
 */
#include "reader/content_query.h"

QueryResult runOnce(ResourcesDbSqliteManager& db, const char* database, const std::string& sql,
                    const std::vector<SqlParam>& params) {
    QueryResult result;
    if (db.openSqliteDatebase(database)) {
        result = db.searchData(sql, params);
        db.closeDataBase();
    }
    return result;
}

void addContains(std::string& sql, std::vector<SqlParam>& params, const char* column,
                 const std::string& text) {
    if (text.empty()) {
        return;
    }
    // The leading AND needs a condition already in sql, and params must match the placeholders so
    // far, as binding goes by order.
    sql += " AND ";
    sql += column;
    sql += " LIKE ?";
    params.emplace_back("%" + text + "%");
}
