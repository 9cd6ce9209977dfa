/*
 * Builds and runs the read statements on one database. The poem searches share one condition
 * builder, which turns the criteria into SQL text with bound values and, alongside, into terms for
 * the search index. searchPoems and searchPoemIds let the index narrow the work first, so they
 * hold the database open over several steps, while the other statements go singly through runOnce.
 */
#include "anthology/anthology_queries.h"

#include <algorithm>

#include "data/search_index.h"
#include "data/text_helpers.h"
#include "reader/content_query.h"

namespace anthology {

namespace {

using search_index::Narrowing;

// The poem query's conditions after "SELECT <columns> FROM t_shi".
struct Conditions {
    // The condition that is always true lets each criterion be appended as " AND ..." whether or
    // not another one came before it.
    std::string sql = " FROM t_shi WHERE 1 = 1";
    std::vector<SqlParam> params;
    std::vector<search_index::Contains> contains;
    std::vector<search_index::Equals> equals;
};

Conditions conditions(int kindId, const std::string& author, const std::string& title,
                      const std::string& verse) {
    Conditions c;
    // Kind 0 adds no condition. Kind 3, say, adds the placeholder, its value and the index term
    // together, so the SQL and the index lookup agree. Values must be appended in the order of
    // their question marks.
    if (kindId != 0) {
        c.sql += " AND D_KIND_ID = ?";
        c.params.emplace_back(int64_t(kindId));
        c.equals.push_back({"kind", kindId});
    }
    addContains(c.sql, c.params, "D_AUTHOR", author);
    addContains(c.sql, c.params, "D_TITLE", title);
    addContains(c.sql, c.params, "D_SHI", verse);
    c.contains = {{"author", author}, {"title", title}, {"verse", verse}};
    return c;
}

constexpr const char* kListColumns = "SELECT D_ID, D_TITLE, D_AUTHOR, D_KIND";
constexpr const char* kOrder = "ORDER BY D_ID ASC";

}  // namespace

QueryResult searchKinds(ResourcesDbSqliteManager& db) {
    return runOnce(db, kDatabase, "SELECT D_NUM, D_KIND FROM t_kind ORDER BY D_NUM ASC", {});
}

int lastKindNumber(ResourcesDbSqliteManager& db) {
    int last = 0;
    for (ContentRow& row : searchKinds(db)) {
        last = std::max(last, str2int(row["D_NUM"]));
    }
    return last;
}

QueryResult searchPoems(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                        const std::string& title, const std::string& verse) {
    QueryResult result;
    if (db.openSqliteDatebase(kDatabase)) {
        Conditions c = conditions(kindId, author, title, verse);
        result = search_index::narrowedQuery(db, kListColumns + c.sql, c.params, "D_ID", kOrder,
                                             c.contains, c.equals);
        db.closeDataBase();
    }
    return result;
}

QueryResult searchPoemsPlain(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                             const std::string& title, const std::string& verse) {
    Conditions c = conditions(kindId, author, title, verse);
    return runOnce(db, kDatabase, kListColumns + c.sql + " " + kOrder, c.params);
}

std::vector<int> searchPoemIds(ResourcesDbSqliteManager& db, int kindId, const std::string& author,
                               const std::string& title, const std::string& verse) {
    std::vector<int> ids;
    if (!db.openSqliteDatebase(kDatabase)) {
        return ids;
    }
    Conditions c = conditions(kindId, author, title, verse);
    // The index is asked while the database is open. An exact answer already is the id list, so
    // the poem query is not run; candidates still have to pass the LIKE conditions; with neither,
    // the query runs without a restriction by id.
    Narrowing n = search_index::narrow(db, c.contains, c.equals);
    if (n.kind == Narrowing::Kind::Exact) {
        ids.assign(n.ids.begin(), n.ids.end());
    } else {
        if (n.kind == Narrowing::Kind::Candidates) {
            search_index::restrictTo(c.sql, c.params, "D_ID", n.ids);
        }
        db.forEachRow("SELECT D_ID" + c.sql + " " + kOrder, c.params,
                      [&ids](const SqlRow& row) { ids.push_back(int(row.integer(0))); });
    }
    db.closeDataBase();
    return ids;
}

QueryResult listRows(ResourcesDbSqliteManager& db, const std::vector<int>& ids) {
    // An empty id list ends here, before a statement is built or the database opened.
    if (ids.empty()) {
        return {};
    }
    std::string sql = std::string(kListColumns) + " FROM t_shi WHERE 1 = 1";
    std::vector<SqlParam> params;
    search_index::restrictTo(sql, params, "D_ID", {ids.begin(), ids.end()});
    return runOnce(db, kDatabase, sql + " " + kOrder, params);
}

QueryResult searchPoem(ResourcesDbSqliteManager& db, int id) {
    return runOnce(db, kDatabase, "SELECT * FROM t_shi WHERE D_ID = ?", {int64_t(id)});
}

}  // namespace anthology
