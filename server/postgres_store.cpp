/*
 * Keeps posts in PostgreSQL through a small pool of connections shared by the calling threads. A
 * call borrows one by putting a Lease on its stack and runs its transaction on it; the Lease's
 * destructor hands the connection back or gives up its slot. The idle list and the open count
 * change only under lock_, which is not held while connecting or running SQL.
 */
#include "server/postgres_store.h"

#include <limits>
#include <pqxx/pqxx>

#include "server/schema.h"

namespace velmora_server {

namespace {
// Any number, the same in every server process: the lock taken while migrating.
constexpr long long kMigrationLock = 7402135;
}  // namespace

// A connection borrowed for one call; given back unless it broke.
class PostgresStore::Lease {
  public:
    // Takes an idle connection if there is one and opens another only below maxConnections_. With
    // a maximum of 2 and both lent out, a third caller sleeps until one comes back. A thread that
    // holds a Lease must not take a second: with a maximum of 1 it would wait for itself.
    explicit Lease(PostgresStore& store) : store_(store) {
        std::unique_lock guard(store_.lock_);
        store_.returned_.wait(
            guard, [&] { return !store_.idle_.empty() || store_.open_ < store_.maxConnections_; });
        if (!store_.idle_.empty()) {
            connection_ = std::move(store_.idle_.back());
            store_.idle_.pop_back();
            return;
        }
        // The slot is counted before the lock is released, so other threads cannot open too many
        // while this one connects.
        ++store_.open_;
        guard.unlock();
        try {
            connection_ = store_.connect();
        } catch (...) {
            // The destructor does not run when a constructor throws, so the slot goes back here.
            // giveUp takes the lock itself, which is why it had to be released above.
            giveUp();
            throw;
        }
    }
    ~Lease() {
        if (!connection_ || !connection_->is_open()) {
            giveUp();
            return;
        }
        std::lock_guard guard(store_.lock_);
        store_.idle_.push_back(std::move(connection_));
        store_.returned_.notify_one();
    }
    pqxx::connection& operator*() { return *connection_; }

  private:
    // Closes the connection before locking, then frees its slot; the thread woken by this has room
    // to open a new one.
    void giveUp() {
        connection_.reset();
        std::lock_guard guard(store_.lock_);
        --store_.open_;
        store_.returned_.notify_one();
    }

    PostgresStore& store_;
    std::unique_ptr<pqxx::connection> connection_;
};

// At least one connection is allowed whatever the options say: with 0 the first Lease would wait
// for ever.
PostgresStore::PostgresStore(const std::string& url, const StoreOptions& options)
    : url_(url), maxConnections_(std::max(1, options.connections)) {
    try {
        migrate();
    } catch (const pqxx::failure& error) {
        throw StoreError(std::string("PostgreSQL: ") + error.what());
    }
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<pqxx::connection> PostgresStore::connect() {
    try {
        auto connection = std::make_unique<pqxx::connection>(url_);
        // One statement each, so each post is one round trip and one transaction.
        connection->prepare("store_post",
                            "INSERT INTO feedback (received_at, kind, userid, comment)"
                            " VALUES ($1, $2, $3, $4)");
        // The DELETE runs although nothing reads `gone`, and the deletion is recorded even for a
        // user without posts. The user id comes first here, while store_post starts with the time.
        connection->prepare("store_deletion",
                            "WITH gone AS (DELETE FROM feedback WHERE userid = $1)"
                            " INSERT INTO deletions (received_at) VALUES ($2)");
        return connection;
    } catch (const pqxx::failure& error) {
        // The address may hold a password: the library's message names only the host.
        throw StoreError(std::string("cannot reach the PostgreSQL database: ") + error.what());
    }
}

void PostgresStore::migrate() {
    Lease connection(*this);
    pqxx::work work(*connection);
    // Taken before the version is read: a second server waits here until the first one's
    // transaction ends, then reads the version it committed and finds no steps left.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    work.exec(kVersionTable);
    int have = work.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
    auto steps = schemaMigrations(Dialect::Postgres);
    if (have > static_cast<int>(steps.size())) {
        throw StoreError("the database's schema (version " + std::to_string(have) +
                         ") is newer than this server knows");
    }
    for (int version = have + 1; version <= static_cast<int>(steps.size()); ++version) {
        // Version 1 is steps[0]. Steps and version row share one transaction, so an exception
        // before the commit undoes them together.
        work.exec(steps[version - 1]);
        work.exec("DELETE FROM schema_version");
        work.exec_params("INSERT INTO schema_version (version) VALUES ($1)", version);
    }
    work.commit();
}

int PostgresStore::schemaVersion() {
    try {
        Lease connection(*this);
        pqxx::read_transaction work(*connection);
        return work.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
    } catch (const pqxx::failure& error) {
        throw StoreError(std::string("PostgreSQL: ") + error.what());
    }
}

void PostgresStore::save(const Submission& submission, const std::string& receivedAt) {
    try {
        Lease connection(*this);
        // A single statement outside BEGIN is a transaction of its own, committed
        // (and, as the database is set, flushed) before the answer comes.
        pqxx::nontransaction work(*connection);
        if (submission.kind == FormKind::AccountDeletion) {
            work.exec_prepared("store_deletion", submission.userId, receivedAt);
        } else {
            work.exec_prepared("store_post", receivedAt, std::string(formKindName(submission.kind)),
                               submission.userId, submission.comment);
        }
    } catch (const pqxx::failure& error) {
        // Includes a commit whose outcome is unknown: not acknowledged.
        throw StoreError(std::string("PostgreSQL: ") + error.what());
    }
}

std::vector<Record> PostgresStore::records(const std::string& since, std::size_t limit) {
    try {
        Lease connection(*this);
        pqxx::read_transaction work(*connection);
        const char* query =
            "SELECT id, received_at, kind, userid, comment FROM ("
            " SELECT id, received_at, kind, userid, comment FROM feedback WHERE received_at >= $1"
            " UNION ALL"
            " SELECT id, received_at, 'deletion', '', '' FROM deletions WHERE received_at >= $1)"
            " AS everything ORDER BY received_at DESC, id DESC LIMIT $2";
        long long most =
            limit == 0 ? std::numeric_limits<long long>::max() : static_cast<long long>(limit);
        pqxx::result rows = work.exec_params(query, since, most);
        std::vector<Record> out;
        out.reserve(rows.size());
        // The query puts the newest first so that LIMIT drops the oldest; walking backwards
        // restores time order. With times 1 to 4 and a limit of 2, the rows arrive as 4, 3 and
        // leave as 3, 4.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            out.push_back({(*row)[0].as<long long>(), (*row)[1].as<std::string>(),
                           (*row)[2].as<std::string>(), (*row)[3].as<std::string>(),
                           (*row)[4].as<std::string>()});
        }
        return out;
    } catch (const pqxx::failure& error) {
        throw StoreError(std::string("PostgreSQL: ") + error.what());
    }
}

}  // namespace velmora_server
