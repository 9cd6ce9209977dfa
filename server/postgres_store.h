#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

#include "server/store.h"

namespace velmora_server {

// A PostgreSQL database shared by any number of server processes: each post is
// one transaction on one of a few kept connections (a lost one is opened anew
// for the next post). The schema steps run under an advisory lock, so servers
// started together migrate once.
class PostgresStore : public Store {
  public:
    PostgresStore(const std::string& url, const StoreOptions& options);
    ~PostgresStore() override;

    void save(const Submission& submission, const std::string& receivedAt) override;
    std::vector<Record> records(const std::string& since, std::size_t limit) override;
    int schemaVersion() override;

  private:
    class Lease;
    std::unique_ptr<pqxx::connection> connect();
    void migrate();

    const std::string url_;
    std::mutex lock_;
    std::condition_variable returned_;
    // Idle connections; `open_` counts those lent out too.
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;
    const int maxConnections_;
};

}  // namespace velmora_server
