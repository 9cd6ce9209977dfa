#include "app/database_check.h"

#include <sqlite3.h>

#include <filesystem>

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

}  // namespace

bool isUsableDatabase(const std::string& path, const std::vector<std::string>& tables) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 ||
        ec) {
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const auto& table : tables) {
        ok = ok && tableReadable(db, table);
    }
    sqlite3_close(db);
    return ok;
}
