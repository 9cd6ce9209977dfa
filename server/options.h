#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "server/store.h"

namespace velmora_server {

// A bad command line: one line to print before exiting with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ServeOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8090;
    std::string db = "server-data/velmora.db";
    std::optional<std::string> site;
    std::vector<std::string> origins;
    std::optional<std::string> adminTokenFile;
    std::string packageId = "com.norvik.velmora";
    int postsPerMinute = 10;
    int timeoutSeconds = 10;
    int ioThreads = 0;  // 0: one per core
    int workers = 0;    // 0: the database connections plus a few
    StoreOptions store;
    std::size_t maxConnections = 10000;
    bool behindProxy = false;
};

struct AdminOptions {
    std::string action;  // "list" or "export"
    std::string db = "server-data/velmora.db";
    std::string since;   // "" for everything
    std::string format;  // "", "csv" or "json"
};

struct HelpWanted {};

using Command = std::variant<ServeOptions, AdminOptions, HelpWanted>;

Command parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace velmora_server
