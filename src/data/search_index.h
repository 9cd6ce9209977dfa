#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"

// The character index a content database may carry beside its tables, so a
// "contains" search need not read every row. Table "t_search_gram" holds, per
// field and gram, the ascending ids of the rows whose field holds the gram: a
// gram is one character (its code point), two in a row ((first + 1) << 21 |
// second) or two with one character between them (1 << 42 | (first + 1) << 21
// | second, for a "_" typed between two characters), ASCII letters folded to
// lower case as LIKE folds them; a number field ("kind") keeps its value as
// the gram, field "all" (gram 0) lists every row, and field "format" (gram 1,
// no ids) says the index holds the grams across a character, which older
// indexes lack. The ids are stored as gaps, each a LEB128 varint.
//
// The index only ever narrows: the rows it names always include every row the
// plain LIKE query finds, and where it cannot be sure it says so, so the
// caller runs the plain query over the named rows. A database without the
// table, or a text the index cannot read (not UTF-8, a NUL), leaves the plain
// query to do all the work.
namespace search_index {

inline constexpr const char* kTable = "t_search_gram";

// Rows whose `field` contains `text` as LIKE '%' || text || '%' would find.
struct Contains {
    std::string field;
    std::string text;
};
// Rows whose number `field` equals `value`.
struct Equals {
    std::string field;
    int64_t value;
};

struct Narrowing {
    enum class Kind {
        Unusable,    // no index, or criteria it cannot read: run the plain query
        Exact,       // `ids` are exactly the matching rows
        Candidates,  // the matching rows are among `ids`
    };
    Kind kind = Kind::Unusable;
    std::vector<int64_t> ids;  // ascending
};

// Empty texts add no condition. `db` is open; it stays open.
Narrowing narrow(ResourcesDbSqliteManager& db, const std::vector<Contains>& contains,
                 const std::vector<Equals>& equals);

// Runs a plain query narrowed by the index: `sql` is the statement up to and
// including its WHERE conditions (with `params`), `idColumn` the row id it
// selects from, `orderBy` its ORDER BY clause (may be empty). The rows are
// the plain query's, read only among the rows the index names.
QueryResult narrowedQuery(ResourcesDbSqliteManager& db, std::string sql,
                          std::vector<SqlParam> params, const std::string& idColumn,
                          const std::string& orderBy, const std::vector<Contains>& contains,
                          const std::vector<Equals>& equals = {});

// " AND <idColumn> IN (...)" with the ids bound as one parameter.
void restrictTo(std::string& sql, std::vector<SqlParam>& params, const std::string& idColumn,
                const std::vector<int64_t>& ids);

}  // namespace search_index
