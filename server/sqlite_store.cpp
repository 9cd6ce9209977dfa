/*
 * Keeps posts in one SQLite file through a main connection, which lock_ gives to one save or
 * records call at a time. Each save is a transaction on statements prepared once. Commits leave
 * the write-ahead log as it is, and a background thread copies it into the database over a second
 * connection. The constructor's order matters: schema before statements, and the thread last;
 * close stops the thread first and the connection last.
 */
#include "server/sqlite_store.h"

#include <algorithm>

#include "server/schema.h"

namespace velmora_server {

namespace {

// Resets a statement however the step that used it ended.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. It is needed: for the kind, save passes
    // a temporary string that is gone before the statement runs.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, const StoreOptions& options) {
    // FULLMUTEX has SQLite serialise calls on this handle, which schemaVersion uses without taking
    // lock_.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that holds the message and must be closed, so the
        // message is copied first.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the SQLite database " + path + ": " + why);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(options.sync == SyncMode::Full ? "PRAGMA synchronous=FULL"
                                            : "PRAGMA synchronous=NORMAL");
        migrate();
        insertFeedback_ = prepare(
            "INSERT INTO feedback (received_at, kind, userid, comment) VALUES (?1, ?2, ?3, ?4)");
        deleteUser_ = prepare("DELETE FROM feedback WHERE userid = ?1");
        insertDeletion_ = prepare("INSERT INTO deletions (received_at) VALUES (?1)");
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        exec("PRAGMA wal_autocheckpoint=0");
        // After a checkpoint, a log file that has grown past 32 MiB (33554432 bytes) can be cut
        // back to that size.
        exec("PRAGMA journal_size_limit=33554432");
        checkpointer_ = std::thread([this, path] { checkpointLoop(path); });
    } catch (...) {
        // The destructor does not run when a constructor throws, so what was opened so far is
        // released here.
        close();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    if (checkpointer_.joinable()) {
        {
            // Set under the lock, so the loop cannot miss the change between testing stopping_ and
            // going to sleep.
            std::lock_guard guard(checkpointLock_);
            stopping_ = true;
        }
        stopCheckpoints_.notify_all();
        checkpointer_.join();
    }
    // Statements go before the connection, as sqlite3_close refuses to close while one is left.
    // Finalizing a null pointer does nothing.
    for (sqlite3_stmt** statement :
         {&insertFeedback_, &deleteUser_, &insertDeletion_, &begin_, &commit_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::checkpointLoop(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    std::unique_lock guard(checkpointLock_);
    // wait_for returns the predicate: false after 200 ms, which leads to a checkpoint, and true
    // once close has set stopping_. The lock is released during the checkpoint so that close can
    // set it meanwhile.
    while (!stopCheckpoints_.wait_for(guard, std::chrono::milliseconds(200),
                                      [&] { return stopping_; })) {
        guard.unlock();
        // Passive: copies what it can without waiting for the writer or readers.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        guard.lock();
    }
    sqlite3_close(db);
}

void SqliteStore::fail(const std::string& what) {
    throw StoreError(what + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("SQLite: " + why);
    }
}

// For statements that return no rows, as a row counts as a failure too. The error message is read
// before Reset touches the statement.
void SqliteStore::step(sqlite3_stmt* statement, const char* what) {
    Reset reset{statement};
    if (sqlite3_step(statement) != SQLITE_DONE) {
        fail(what);
    }
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        fail("SQLite cannot prepare a statement");
    }
    return statement;
}

void SqliteStore::migrate() {
    exec(kVersionTable);
    // Takes the write lock before the version is read. Of two processes starting together, the
    // second waits, up to the busy timeout of 5 seconds, and then sees the version the first one
    // left.
    exec("BEGIN IMMEDIATE");
    try {
        int have = schemaVersion();
        auto steps = schemaMigrations(Dialect::Sqlite);
        if (have > static_cast<int>(steps.size())) {
            throw StoreError("the database's schema (version " + std::to_string(have) +
                             ") is newer than this server knows");
        }
        for (int version = have + 1; version <= static_cast<int>(steps.size()); ++version) {
            exec(steps[version - 1].c_str());
            exec("DELETE FROM schema_version");
            std::string mark =
                "INSERT INTO schema_version (version) VALUES (" + std::to_string(version) + ")";
            exec(mark.c_str());
        }
        exec("COMMIT");
    } catch (...) {
        // Called directly, since exec would throw if the rollback failed and so hide the first
        // error.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int SqliteStore::schemaVersion() {
    sqlite3_stmt* statement = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    return version;
}

void SqliteStore::save(const Submission& submission, const std::string& receivedAt) {
    std::lock_guard guard(lock_);
    // Outside the try: if the transaction did not begin, there is nothing to roll back.
    step(begin_, "SQLite cannot begin a transaction");
    try {
        if (submission.kind == FormKind::AccountDeletion) {
            // Both statements share the transaction, so posts are not removed without the deletion
            // being recorded. Its row holds the time and no user id, and is added even if no posts
            // were found.
            Reset resetDelete{deleteUser_};
            bindText(deleteUser_, 1, submission.userId);
            if (sqlite3_step(deleteUser_) != SQLITE_DONE) {
                fail("SQLite cannot remove a user's posts");
            }
            Reset resetInsert{insertDeletion_};
            bindText(insertDeletion_, 1, receivedAt);
            if (sqlite3_step(insertDeletion_) != SQLITE_DONE) {
                fail("SQLite cannot record a deletion");
            }
        } else {
            Reset reset{insertFeedback_};
            bindText(insertFeedback_, 1, receivedAt);
            bindText(insertFeedback_, 2, formKindName(submission.kind));
            bindText(insertFeedback_, 3, submission.userId);
            bindText(insertFeedback_, 4, submission.comment);
            if (sqlite3_step(insertFeedback_) != SQLITE_DONE) {
                fail("SQLite cannot store a post");
            }
        }
        step(commit_, "SQLite cannot commit a post");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<Record> SqliteStore::records(const std::string& since, std::size_t limit) {
    std::lock_guard guard(lock_);
    // The newest `limit`, then put back in time order.
    sqlite3_stmt* statement = prepare(
        "SELECT id, received_at, kind, userid, comment FROM ("
        " SELECT id, received_at, kind, userid, comment FROM feedback WHERE received_at >= ?1"
        " UNION ALL"
        " SELECT id, received_at, 'deletion', '', '' FROM deletions WHERE received_at >= ?1)"
        " ORDER BY received_at DESC, id DESC LIMIT ?2");
    // Bound once for both uses of ?1. Times are compared as text, so `since` must be written in
    // the same form as the stored ones.
    bindText(statement, 1, since);
    // A negative LIMIT means no limit in SQLite, so 0 becomes -1.
    sqlite3_bind_int64(statement, 2, limit == 0 ? -1 : static_cast<sqlite3_int64>(limit));
    std::vector<Record> out;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        out.push_back({sqlite3_column_int64(statement, 0), columnText(statement, 1),
                       columnText(statement, 2), columnText(statement, 3),
                       columnText(statement, 4)});
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        fail("SQLite cannot read the records");
    }
    // With times 1 to 4 and a limit of 2, the rows arrive as 4, 3 and leave as 3, 4.
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace velmora_server
