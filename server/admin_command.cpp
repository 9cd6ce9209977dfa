/*
 * Prints the stored feedback records on stdout in the chosen format and turns the outcome into an
 * exit code. Failures go to the log, so stdout carries records only.
 */
#include "server/admin_command.h"

#include <filesystem>
#include <iostream>

#include "server/export_rows.h"
#include "server/log.h"

namespace velmora_server {

int runAdminCommand(const AdminOptions& options) {
    // A URL names no file, so only a path can be checked here.
    if (!isPostgresUrl(options.db) && !std::filesystem::exists(options.db)) {
        logLine("no database at " + options.db);
        return 1;
    }
    try {
        auto store = openStore(options.db, StoreOptions{});
        auto records = store->records(options.since, 0);
        std::string format = options.format;
        if (format.empty()) {
            format = options.action == "export" ? "csv" : "list";
        }
        if (format == "csv") {
            std::cout << recordsAsCsv(records);
        } else if (format == "json") {
            std::cout << recordsAsJson(records);
        } else {
            std::cout << recordsAsListing(records);
        }
        std::cout.flush();
        // After the flush the stream's state shows whether the output was written; a full disk,
        // for example, gives 1.
        return std::cout ? 0 : 1;
    } catch (const StoreError& error) {
        logLine(error.what());
        return 1;
    }
}

}  // namespace velmora_server
