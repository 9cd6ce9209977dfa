#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/store.h"

namespace velmora_server {

// One SQLite file in WAL mode; posts are written one at a time, each in a
// transaction of its own. Readers (the admin command) may open it meanwhile.
// The WAL is copied back into the database by a thread of its own five times
// a second, so no post waits for that copy and its disk flushes.
class SqliteStore : public Store {
  public:
    SqliteStore(const std::string& path, const StoreOptions& options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void save(const Submission& submission, const std::string& receivedAt) override;
    std::vector<Record> records(const std::string& since, std::size_t limit) override;
    int schemaVersion() override;

  private:
    void close();
    void checkpointLoop(std::string path);
    void exec(const char* sql);
    // Runs a statement that returns no rows; throws `what` when it fails.
    void step(sqlite3_stmt* statement, const char* what);
    void migrate();
    // Owned by the store, finalized in its destructor.
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail(const std::string& what);

    std::mutex lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertFeedback_ = nullptr;
    sqlite3_stmt* deleteUser_ = nullptr;
    sqlite3_stmt* insertDeletion_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::mutex checkpointLock_;
    std::condition_variable stopCheckpoints_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace velmora_server
