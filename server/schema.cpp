/*
 * Builds the SQL steps for one kind of database by filling its key definition into shared
 * templates; a step may hold several statements, so its caller must run the text as a script.
 */
#include "server/schema.h"

namespace velmora_server {

namespace {

// "{id}" stands for the dialect's own auto-numbered key.
const char* const kSteps[] = {
    // 1: the posts, and the deletions as only a time.
    "CREATE TABLE feedback ("
    " id {id},"
    " received_at TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('comment', 'update')),"
    " userid TEXT NOT NULL,"
    " comment TEXT NOT NULL);"
    "CREATE INDEX feedback_userid ON feedback (userid);"
    "CREATE INDEX feedback_received ON feedback (received_at);"
    "CREATE TABLE deletions ("
    " id {id},"
    " received_at TEXT NOT NULL);"
    "CREATE INDEX deletions_received ON deletions (received_at)",
};

}  // namespace

std::vector<std::string> schemaMigrations(Dialect dialect) {
    const std::string id = dialect == Dialect::Sqlite
                               ? "INTEGER PRIMARY KEY"
                               : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    std::vector<std::string> steps;
    for (std::string step : kSteps) {
        // Ends because neither key definition contains "{id}". Step 1 has two of them; for SQLite,
        // " id {id}," becomes " id INTEGER PRIMARY KEY,".
        for (auto at = step.find("{id}"); at != std::string::npos; at = step.find("{id}")) {
            step.replace(at, 4, id);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace velmora_server
