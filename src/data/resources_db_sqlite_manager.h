#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/content_row.h"

struct sqlite3;
struct sqlite3_stmt;

// One row of a statement run by forEachRow, valid during the callback only.
class SqlRow {
  public:
    explicit SqlRow(sqlite3_stmt* stmt) : stmt_(stmt) {}
    int64_t integer(int column) const;
    // The value's bytes as stored (a text without conversion, a blob as is).
    std::string_view bytes(int column) const;

  private:
    sqlite3_stmt* stmt_;
};

// Rows in the order the statement delivers them.
using QueryResult = std::vector<ContentRow>;
// A value bound to a "?" of a statement: user texts always travel this way.
using SqlParam = std::variant<std::string, int64_t>;

// Read access to a content database in the writable directory. A screen
// opens, runs one statement and closes again for every query.
class ResourcesDbSqliteManager {
  public:
    // Databases in the platform's writable directory.
    ResourcesDbSqliteManager() = default;
    // Databases in `directory` (which ends with a path separator).
    explicit ResourcesDbSqliteManager(std::string directory);
    ~ResourcesDbSqliteManager();
    ResourcesDbSqliteManager(const ResourcesDbSqliteManager&) = delete;
    ResourcesDbSqliteManager& operator=(const ResourcesDbSqliteManager&) = delete;

    // Opens read-only and never creates: a missing file is an open failure.
    // Waits for the start-up copy first, so a half-written file is never read.
    [[nodiscard]] bool openSqliteDatebase(const std::string& fileName);
    // Runs a statement with no parameters. A failing statement yields the rows
    // gathered before the failure.
    QueryResult searchData(const std::string& sql);
    // Runs a statement with "?" placeholders, binding `params` in order.
    QueryResult searchData(const std::string& sql, const std::vector<SqlParam>& params);
    // Runs a statement with "?" placeholders and hands each row to `row`.
    // False when there is no open database or the statement fails.
    bool forEachRow(const std::string& sql, const std::vector<SqlParam>& params,
                    const std::function<void(const SqlRow&)>& row);
    void closeDataBase();
    bool isOpen() const { return db_ != nullptr; }

  private:
    std::string directory_;
    bool ownDirectory_ = false;
    sqlite3* db_ = nullptr;
};

// The row callback of searchData: `result` is the QueryResult being filled.
int searchDataCallback_2(void* result, int count, char** values, char** names);
