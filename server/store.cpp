/*
 * Picks the kind of store from the form of its address, and gives the current time as the text the
 * stores write.
 */
#include "server/store.h"

#include <chrono>
#include <ctime>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace velmora_server {

bool isPostgresUrl(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<Store> openStore(const std::string& db, const StoreOptions& options) {
    if (isPostgresUrl(db)) {
        return std::make_unique<PostgresStore>(db, options);
    }
    return std::make_unique<SqliteStore>(db, options);
}

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char out[40];
    // Padded to three digits, so 7 ms gives ".007Z"; with each field at a fixed width, text order
    // is also time order.
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
    return out;
}

}  // namespace velmora_server
