#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/post_rules.h"

namespace velmora_server {

// A store could not do what was asked; nothing of the request is kept.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One line of what the people who read the feedback see. A deletion keeps only
// when it happened: its user id and comment are empty.
struct Record {
    long long id = 0;
    std::string receivedAt;  // UTC, "2027-01-05T05:40:19.123Z"
    std::string kind;        // "comment", "update" or "deletion"
    std::string userId;
    std::string comment;
};

enum class SyncMode { Normal, Full };

struct StoreOptions {
    // SQLite: Normal keeps every committed post through a crash of the
    // server; Full also through a power cut, at one disk flush per post.
    SyncMode sync = SyncMode::Normal;
    // PostgreSQL: connections kept open (one per post in flight).
    int connections = 16;
};

class Store {
  public:
    virtual ~Store() = default;
    // Stores the submission in one transaction and returns once it is
    // committed. A deletion removes the user's comments and update requests
    // and records only that a deletion happened, and when.
    virtual void save(const Submission& submission, const std::string& receivedAt) = 0;
    // Everything received at or after `since` ("" for all), oldest first; at
    // most `limit` records (0 for all), the newest ones when there are more.
    virtual std::vector<Record> records(const std::string& since, std::size_t limit) = 0;
    virtual int schemaVersion() = 0;
};

bool isPostgresUrl(const std::string& db);
// A PostgreSQL database for "postgresql://…" or "postgres://…", else the
// SQLite file of that path. Brings the schema up to date. Throws StoreError.
std::unique_ptr<Store> openStore(const std::string& db, const StoreOptions& options);

// Now, as the stores write it.
std::string utcNow();

}  // namespace velmora_server
