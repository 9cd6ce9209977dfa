/*
 * Opens one packaged database read-only and runs queries on it, returning rows as text or handing
 * them to a callback one at a time. Opening waits for the database copy, then stores the
 * connection that the queries use; without a connection they give no rows. Queries with parameters
 * go through prepareBound(), and each finalizes its statement when its rows are done. Both
 * searches reduce the columns with keptColumns(), which gives ContentRow the sorted, unique names
 * its binary search needs.
 */
#include "data/resources_db_sqlite_manager.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "data/database_copy.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"

ResourcesDbSqliteManager::ResourcesDbSqliteManager(std::string directory)
    : directory_(std::move(directory)), ownDirectory_(true) {}

ResourcesDbSqliteManager::~ResourcesDbSqliteManager() {
    closeDataBase();
}

bool ResourcesDbSqliteManager::openSqliteDatebase(const std::string& fileName) {
    // Closing first means a failed open leaves no connection, so later searches come back empty
    // instead of reading the previous file.
    closeDataBase();
    // The copy writes the databases on first start; reading before it ends
    // would see no file, and opening must not leave an empty one behind.
    DatabaseCopy::wait();
    std::string dir = ownDirectory_ ? directory_ : stage::Platform::get().files().getWritablePath();
    // The two parts are joined without a separator, so the directory has to end with one.
    std::string path = dir + fileName;
    sqlite3* db = nullptr;
    // Only the main thread uses a connection, so SQLite's per-call locking is
    // pure cost (a sixth of a 50,000-row search).
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return false;
    }
    // A search walks the whole table once per query on a fresh connection:
    // mapping the file spares the copy of every page into the page cache.
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    db_ = db;
    return true;
}

namespace {

// The columns a row keeps: the first of each name, in name order.
template <class NameOf>
std::vector<std::pair<std::string_view, int>> keptColumns(int count, NameOf nameOf) {
    // The views point into SQLite's own name strings, so they are good only while those live.
    std::vector<std::pair<std::string_view, int>> kept;
    kept.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const char* name = nameOf(i);
        kept.emplace_back(name ? name : "", i);
    }
    // The sort must be stable so that equal names stay in query order and unique() keeps the
    // leftmost. Columns id, name, id sort to (id,0), (id,2), (name,1), and (id,2) is dropped.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               kept.end());
    return kept;
}

}  // namespace

// Called by sqlite3_exec once per row, so each row gets a table of its own and is row 0 in it.
// Returning 0 lets the query go on; any other value would abort it.
int searchDataCallback_2(void* result, int count, char** values, char** names) {
    auto table = std::make_shared<ContentTable>();
    auto kept = keptColumns(count, [names](int i) { return names[i]; });
    table->names.reserve(kept.size());
    table->values.reserve(kept.size());
    for (const auto& [name, column] : kept) {
        table->names.emplace_back(name);
        table->values.emplace_back(values[column] ? values[column] : "");
    }
    static_cast<QueryResult*>(result)->emplace_back(std::move(table), 0);
    return 0;
}

QueryResult ResourcesDbSqliteManager::searchData(const std::string& sql) {
    QueryResult result;
    if (db_) {
        // The return code is dropped: after an error the result holds the rows that came before
        // it.
        sqlite3_exec(db_, sql.c_str(), searchDataCallback_2, &result, nullptr);
    }
    return result;
}

namespace {

void bind(sqlite3_stmt* stmt, int index, const SqlParam& param) {
    if (const auto* text = std::get_if<std::string>(&param)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on how
        // long the parameter lives.
        sqlite3_bind_text(stmt, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(stmt, index, std::get<int64_t>(param));
    }
}

// The statement with `params` bound in order; null when it does not prepare.
sqlite3_stmt* prepareBound(sqlite3* db, const std::string& sql,
                           const std::vector<SqlParam>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, hence the shift from the vector's index.
        bind(stmt, int(i) + 1, params[i]);
    }
    return stmt;
}

}  // namespace

QueryResult ResourcesDbSqliteManager::searchData(const std::string& sql,
                                                 const std::vector<SqlParam>& params) {
    QueryResult result;
    sqlite3_stmt* stmt = db_ ? prepareBound(db_, sql, params) : nullptr;
    if (!stmt) {
        return result;
    }
    auto kept = keptColumns(sqlite3_column_count(stmt),
                            [stmt](int i) { return sqlite3_column_name(stmt, i); });
    auto table = std::make_shared<ContentTable>();
    // Names are copied before the first step, because SQLite may prepare the statement anew there
    // and free the strings behind `kept`. The row loop uses only the column numbers.
    for (const auto& [name, column] : kept) {
        table->names.emplace_back(name);
    }
    auto& values = table->values;
    size_t rows = 0;
    // Enough for any 64-bit integer: the longest takes 20 characters with its sign, and to_chars
    // adds no NUL.
    char digits[24];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (const auto& [name, column] : kept) {
            switch (sqlite3_column_type(stmt, column)) {
                case SQLITE_NULL:
                    values.emplace_back();
                    break;
                case SQLITE_INTEGER: {
                    // The digits SQLite would give, without its text conversion.
                    auto end = std::to_chars(digits, digits + sizeof digits,
                                             sqlite3_column_int64(stmt, column))
                                   .ptr;
                    values.emplace_back(digits, end);
                    break;
                }
                default: {
                    // The text is fetched before its byte count, since the fetch may convert the
                    // value and change its length.
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                    values.emplace_back(text ? text : "",
                                        text ? size_t(sqlite3_column_bytes(stmt, column)) : 0);
                }
            }
        }
        ++rows;
    }
    result.reserve(rows);
    // The rows share the finished table. With 3 kept columns and 2 rows it holds 6 values, and row
    // 1 starts at index 3.
    std::shared_ptr<const ContentTable> shared = std::move(table);
    for (size_t i = 0; i < rows; ++i) {
        result.emplace_back(shared, i);
    }
    sqlite3_finalize(stmt);
    return result;
}

// Columns count from 0 in the query's own order, not in name order as in ContentRow.
int64_t SqlRow::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

// The view points into SQLite's memory and ends with the next step, so a callback must copy what
// it keeps. NULL and zero-length values both give an empty view.
std::string_view SqlRow::bytes(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    return data ? std::string_view(static_cast<const char*>(data),
                                   size_t(sqlite3_column_bytes(stmt_, column)))
                : std::string_view();
}

bool ResourcesDbSqliteManager::forEachRow(const std::string& sql,
                                          const std::vector<SqlParam>& params,
                                          const std::function<void(const SqlRow&)>& row) {
    sqlite3_stmt* stmt = db_ ? prepareBound(db_, sql, params) : nullptr;
    if (!stmt) {
        return false;
    }
    int rc;
    const SqlRow view(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(view);
    }
    sqlite3_finalize(stmt);
    // False here means stepping failed part way, so `row` may already have run for some rows.
    return rc == SQLITE_DONE;
}

// Resetting the pointer makes a second call harmless, as when the destructor follows an explicit
// close.
void ResourcesDbSqliteManager::closeDataBase() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}
