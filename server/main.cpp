// velmora-server: receives the app's feedback and account forms.
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/admin_command.h"
#include "server/admin_token.h"
#include "server/http_server.h"
#include "server/log.h"
#include "server/options.h"

using namespace velmora_server;

namespace {

std::string describe(const ServeOptions& options) {
    std::string text =
        "listening on http://" +
        (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host);
    text += ":%PORT%";
    // A PostgreSQL address may hold a password: it is never written out.
    text += isPostgresUrl(options.db) ? ", PostgreSQL" : ", SQLite " + options.db;
    if (options.site) {
        text += ", site " + *options.site;
    }
    if (options.adminTokenFile) {
        text += ", admin page on";
    }
    return text;
}

// Returns 2 for a bad token file or site folder, 1 when the store or the server fails, and 0 once
// run() ends after a signal. Settings are checked before the store is opened, so a wrong one
// leaves no new database behind.
int serve(const ServeOptions& options) {
    RouterConfig config;
    config.rules.packageId = options.packageId;
    config.origins = options.origins;
    config.behindProxy = options.behindProxy;
    config.postsPerMinute = options.postsPerMinute;
    try {
        if (options.adminTokenFile) {
            config.adminToken = readAdminToken(*options.adminTokenFile);
        }
    } catch (const std::exception& error) {
        logLine(error.what());
        return 2;
    }
    if (options.site) {
        if (!std::filesystem::is_directory(*options.site)) {
            logLine("no site folder at " + *options.site);
            return 2;
        }
        config.site = *options.site;
    }
    std::unique_ptr<Store> store;
    try {
        if (!isPostgresUrl(options.db)) {
            auto folder = std::filesystem::path(options.db).parent_path();
            // "server-data/velmora.db" needs the folder "server-data"; a bare file name has no
            // parent, so there is nothing to create.
            if (!folder.empty()) {
                std::filesystem::create_directories(folder);
            }
        }
        store = openStore(options.db, options.store);
    } catch (const std::exception& error) {
        logLine(error.what());
        return 1;
    }
    // Declared after the store and before the server, so destruction runs server, router, store,
    // and each outlives what borrows it.
    Router router(std::move(config), *store);
    // hardware_concurrency() may return 0 when the number is unknown.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int ioThreads = options.ioThreads > 0 ? options.ioThreads : cores;
    // With no --workers and 8 database connections this gives 12.
    int workers = options.workers > 0 ? options.workers : options.store.connections + 4;
    ServerLimits limits;
    limits.requestTimeout = std::chrono::seconds(options.timeoutSeconds);
    limits.maxConnections = options.maxConnections;
    try {
        HttpServer server(router, limits, ioThreads, workers);
        unsigned short port = server.listen(options.host, options.port);
        std::string line = describe(options);
        line.replace(line.find("%PORT%"), 6, std::to_string(port));
        logLine(line);
        server.run();
    } catch (const std::exception& error) {
        logLine(error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    Command command;
    try {
        command = parseCommandLine(arguments);
    } catch (const UsageError& error) {
        logLine(error.what());
        return 2;
    }
    // Help goes to stdout, unlike errors, which logLine sends to stderr. With help and admin
    // handled first, the std::get at the end can only meet ServeOptions.
    if (std::holds_alternative<HelpWanted>(command)) {
        std::cout << kUsage;
        return 0;
    }
    if (auto* admin = std::get_if<AdminOptions>(&command)) {
        return runAdminCommand(*admin);
    }
    return serve(std::get<ServeOptions>(command));
}
