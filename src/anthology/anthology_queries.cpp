#include "anthology/anthology_queries.h"

namespace anthology {

namespace {

QueryResult runOnce(ResourcesDbSqliteManager& db, const std::string& sql,
                    const std::vector<SqlParam>& params) {
    QueryResult result;
    if (db.openSqliteDatebase(kDatabase)) {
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
    sql += " AND ";
    sql += column;
    sql += " LIKE ?";
    params.emplace_back("%" + text + "%");
}

}  // namespace

QueryResult searchKinds(ResourcesDbSqliteManager& db) {
    return runOnce(db, "SELECT D_NUM, D_KIND FROM t_kind ORDER BY D_NUM ASC", {});
}

QueryResult searchPoems(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                        const std::string& title, const std::string& verse) {
    std::string sql = "SELECT D_ID, D_TITLE, D_AUTHOR, D_KIND FROM t_shi WHERE 1 = 1";
    std::vector<SqlParam> params;
    if (kindId != 0) {
        sql += " AND D_KIND_ID = ?";
        params.emplace_back(int64_t(kindId));
    }
    addContains(sql, params, "D_AUTHOR", author);
    addContains(sql, params, "D_TITLE", title);
    addContains(sql, params, "D_SHI", verse);
    sql += " ORDER BY D_ID ASC";
    return runOnce(db, sql, params);
}

QueryResult searchPoem(ResourcesDbSqliteManager& db, int id) {
    return runOnce(db, "SELECT * FROM t_shi WHERE D_ID = ?", {int64_t(id)});
}

}  // namespace anthology
