#include "data/resources_db_sqlite_manager.h"

#include <sqlite3.h>

#include "app/database_copy.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"

ResourcesDbSqliteManager::ResourcesDbSqliteManager(std::string directory)
    : directory_(std::move(directory)), ownDirectory_(true) {}

ResourcesDbSqliteManager::~ResourcesDbSqliteManager() {
    closeDataBase();
}

bool ResourcesDbSqliteManager::openSqliteDatebase(const std::string& fileName) {
    closeDataBase();
    // The copy writes the databases on first start; reading before it ends
    // would see no file, and opening must not leave an empty one behind.
    DatabaseCopy::waitUntilFinished();
    std::string dir = ownDirectory_ ? directory_ : stage::Platform::get().files().getWritablePath();
    std::string path = dir + fileName;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

int searchDataCallback_2(void* result, int count, char** values, char** names) {
    ContentRow row;
    for (int i = 0; i < count; ++i) {
        // emplace keeps an existing key: the first of two same-named columns wins.
        row.emplace(names[i] ? names[i] : "", values[i] ? values[i] : "");
    }
    static_cast<QueryResult*>(result)->push_back(std::move(row));
    return 0;
}

QueryResult ResourcesDbSqliteManager::searchData(const std::string& sql) {
    QueryResult result;
    if (db_) {
        sqlite3_exec(db_, sql.c_str(), searchDataCallback_2, &result, nullptr);
    }
    return result;
}

namespace {

void bind(sqlite3_stmt* stmt, int index, const SqlParam& param) {
    if (const auto* text = std::get_if<std::string>(&param)) {
        sqlite3_bind_text(stmt, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(stmt, index, std::get<int64_t>(param));
    }
}

}  // namespace

QueryResult ResourcesDbSqliteManager::searchData(const std::string& sql,
                                                 const std::vector<SqlParam>& params) {
    QueryResult result;
    if (!db_) {
        return result;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return result;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        bind(stmt, int(i) + 1, params[i]);
    }
    // The columns a row keeps (the first of each name), in key order, so each
    // row is built by appending at its end.
    const int count = sqlite3_column_count(stmt);
    std::map<std::string, int> firstByName;
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        firstByName.emplace(name ? name : "", i);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ContentRow row;
        for (const auto& [name, column] : firstByName) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            row.emplace_hint(row.end(), name,
                             value ? std::string(value, size_t(sqlite3_column_bytes(stmt, column)))
                                   : std::string());
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return result;
}

void ResourcesDbSqliteManager::closeDataBase() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}
