/*
 * Builds the SQL behind the library's search and reader, and shapes the text of a result row. A
 * search yields ids only, and rows are fetched separately for whichever ids the caller passes, so
 * a long result can be read in slices. The last three functions are plain string work that touches
 * no database.
 */
#include "library/library_queries.h"

#include "data/search_index.h"
#include "reader/content_query.h"

namespace library {

namespace {

// The title criterion reads the title with its subtitle, as the index holds it.
constexpr const char* kTitleColumn = "(title || ' ' || subtitle)";

}  // namespace

bool available(ResourcesDbSqliteManager& db) {
    if (!db.openSqliteDatebase(kDatabase)) {
        return false;
    }
    // The statement names the columns it needs, so a table lacking one of them fails here. A row
    // must also arrive, which makes an empty table count as unavailable.
    bool read = false;
    const bool ok = db.forEachRow(
        "SELECT id, title, subtitle, author, body, curated, curated_id "
        "FROM t_text LIMIT 1",
        {}, [&read](const SqlRow&) { read = true; });
    db.closeDataBase();
    return ok && read;
}

std::vector<int64_t> searchIds(ResourcesDbSqliteManager& db, const Criteria& c) {
    std::vector<int64_t> ids;
    if (!db.openSqliteDatebase(kDatabase)) {
        return ids;
    }
    // The text starts at FROM because the select list is put in front later, and "1 = 1" lets each
    // criterion be appended as " AND ...". Placeholders and params must grow in the same order.
    std::string sql = " FROM t_text WHERE 1 = 1";
    std::vector<SqlParam> params;
    std::vector<search_index::Equals> equals;
    if (c.dynasty != 0) {
        sql += " AND dynasty = ?";
        params.emplace_back(int64_t(c.dynasty));
        equals.push_back({"dynasty", c.dynasty});
    }
    if (c.form != 0) {
        sql += " AND form = ?";
        params.emplace_back(int64_t(c.form));
        equals.push_back({"form", c.form});
    }
    addContains(sql, params, "author", c.author);
    addContains(sql, params, kTitleColumn, c.title);
    addContains(sql, params, "body", c.text);
    // These entries must describe the same criteria as the SQL above, since an exact answer from
    // the index skips the SQL altogether.
    const std::vector<search_index::Contains> contains = {
        {"author", c.author}, {"title", c.title}, {"text", c.text}};
    search_index::Narrowing n = search_index::narrow(db, contains, equals);
    if (n.kind == search_index::Narrowing::Kind::Exact) {
        ids = std::move(n.ids);
    } else {
        // Candidates only limit which ids the statement looks at, and its conditions still decide.
        // With neither kind of help it runs over the whole table.
        if (n.kind == search_index::Narrowing::Kind::Candidates) {
            search_index::restrictTo(sql, params, "id", n.ids);
        }
        db.forEachRow("SELECT id" + sql + " ORDER BY id", params,
                      [&ids](const SqlRow& row) { ids.push_back(row.integer(0)); });
    }
    db.closeDataBase();
    return ids;
}

QueryResult listRows(ResourcesDbSqliteManager& db, const std::vector<int64_t>& ids) {
    if (ids.empty()) {
        return {};
    }
    std::string sql = "SELECT id, title, author, body FROM t_text WHERE 1 = 1";
    std::vector<SqlParam> params;
    search_index::restrictTo(sql, params, "id", ids);
    return runOnce(db, kDatabase, sql + " ORDER BY id", params);
}

// The left join keeps a text whose dynasty number has no entry; its name then reads as an empty
// string.
QueryResult textRow(ResourcesDbSqliteManager& db, int64_t id) {
    return runOnce(db, kDatabase,
                   "SELECT t.*, coalesce(d.name, '') AS dynasty_name FROM t_text t "
                   "LEFT JOIN t_dynasty d ON d.num = t.dynasty WHERE t.id = ?",
                   {id});
}

// SQL cannot bind a table name as a parameter, so it is joined into the statement and must be a
// fixed name, not typed text.
QueryResult names(ResourcesDbSqliteManager& db, const char* table) {
    return runOnce(db, kDatabase, std::string("SELECT num, name FROM ") + table + " ORDER BY num",
                   {});
}

// For body "ab\ncd\nef" and text "d", the match is at 4, the newline before it at 2 and the next
// at 5, so the result is "cd".
std::string matchingLine(const std::string& body, const std::string& text) {
    const size_t at = text.empty() ? std::string::npos : body.find(text);
    const size_t from = at == std::string::npos ? 0 : body.rfind('\n', at);
    const size_t start = from == std::string::npos || at == std::string::npos ? 0 : from + 1;
    const size_t end = body.find('\n', start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string markMatch(const std::string& line, const std::string& text) {
    const size_t at = text.empty() ? std::string::npos : line.find(text);
    if (at == std::string::npos)
        return line;
    return line.substr(0, at) + "「" + text + "」" + line.substr(at + text.size());
}

std::string rowText(const std::string& title, const std::string& author, const std::string& line) {
    const std::string whole = title + " · " + author + " · " + line;
    size_t characters = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // never splits one. The test succeeds at the first byte of character 27; a text of exactly
        // 26 stays whole.
        if ((static_cast<unsigned char>(whole[i]) & 0xC0) != 0x80 &&
            characters++ == kRowCharacters) {
            return whole.substr(0, i) + "…";
        }
    }
    return whole;
}

}  // namespace library
