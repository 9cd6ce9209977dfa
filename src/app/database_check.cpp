#include "app/database_check.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

bool tableReadable(sqlite3* db, const std::string& table) {
    sqlite3_stmt* stmt = nullptr;
    // Names come from our own list, never from outside; quoting keeps them names.
    std::string sql = "SELECT * FROM \"" + table + "\" LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The value of a numeric pragma, or -1.
long long pragmaValue(sqlite3* db, const char* pragma) {
    sqlite3_stmt* stmt = nullptr;
    std::string sql = std::string("PRAGMA ") + pragma;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

// A file cut within its last page still opens, and the cut rows read as zeros.
bool holdsEveryPage(sqlite3* db, std::uintmax_t fileSize) {
    long long pages = pragmaValue(db, "page_count"), pageSize = pragmaValue(db, "page_size");
    return pages > 0 && pageSize > 0 &&
           std::uintmax_t(pages) * std::uintmax_t(pageSize) <= fileSize;
}

}  // namespace

bool isUsableDatabase(const std::string& path, const std::vector<std::string>& tables) {
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (size == 0 || ec) {
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = holdsEveryPage(db, size);
    for (const auto& table : tables) {
        ok = ok && tableReadable(db, table);
    }
    sqlite3_close(db);
    return ok;
}
