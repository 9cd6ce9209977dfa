// Opening the learner's record: telling a damaged record (set aside) from one
// that only cannot be written now (shown read-only, retried at each change).
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/base/log.h"
#include "platform/system/file_utils.h"
#include "record/learning_record.h"

namespace {

namespace fs = std::filesystem;

// Every table a record of ours has, and those every version has.
const std::set<std::string> kOurTables = {"poems", "events", "daily", "learning_days"};
// learning_days is left out here, so a record of an older version that still lacks it passes the
// check and goes on to be migrated.
const std::set<std::string> kFirstTables = {"poems", "events", "daily"};

// Why SQLite refused, in words for the line on stderr.
std::string reasonOf(sqlite3* db, int code) {
    // The system's own error is looked at first, because it tells a full disk or a read-only file
    // system apart where SQLite's code may name only a failed read or write.
    const int err = db ? sqlite3_system_errno(db) : 0;
    if (err == ENOSPC || err == EDQUOT || (code & 0xff) == SQLITE_FULL) {
        return "the disk is full";
    }
    if (err == EROFS) {
        return "its file system is read-only";
    }
    // Its write-ahead log and shared memory live beside it.
    if (code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT ||
        code == SQLITE_READONLY_CANTLOCK) {
        return "its folder cannot be written";
    }
    // The low byte of an extended code is its primary code. SQLITE_READONLY_DIRECTORY is 1544 (8 +
    // 6 * 256) and would land on SQLITE_READONLY here, so the folder cases have to be compared
    // whole before this switch.
    switch (code & 0xff) {
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds it locked";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "it may not be written";
        case SQLITE_CANTOPEN:
            return err == EACCES || err == EPERM ? "its folder may not be written"
                                                 : "it cannot be opened there";
        default:
            break;
    }
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (err != 0) {
        why += std::string(": ") + std::strerror(err);
    }
    return why;
}

// Decides between setting a record aside and keeping it in place: a code that is neither of these
// two, such as a lock or a failed read, must not cost the learner the file.
bool isDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

std::string damageOf(int code) {
    return (code & 0xff) == SQLITE_NOTADB ? "damaged: not a SQLite database" : "damaged";
}

// The first row of a statement: its step's result code and first column.
struct FirstRow {
    int rc = SQLITE_ERROR;
    int value = 0;
    std::string text;
};

// The rc is SQLITE_ROW only when a row was read; callers compare with that and not with SQLITE_OK.
// On failure the value stays 0 and the text empty, and a NULL column leaves the text empty too.
FirstRow firstRow(sqlite3* db, const char* sql) {
    FirstRow row;
    sqlite3_stmt* s = nullptr;
    row.rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (row.rc == SQLITE_OK) {
        row.rc = sqlite3_step(s);
        if (row.rc == SQLITE_ROW) {
            row.value = sqlite3_column_int(s, 0);
            if (auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) {
                row.text = t;
            }
        } else {
            row.rc = sqlite3_extended_errcode(db);
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(s);
    return row;
}

// A file name as a SQLite URI path.
std::string uriPath(const std::string& path) {
    // In a URI '?' starts the parameters, '#' the fragment and '%' an escape, so these three are
    // written as hex: '?' is 0x3F, and "a?b" becomes "a%3Fb". Other characters pass unchanged.
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(unsigned char)c >> 4];
            out += hex[c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

LearningRecord::LearningRecord(std::string path, double retention)
    : LearningRecord(std::move(path), [retention] {
          Options options;
          options.retention = retention;
          return options;
      }()) {}

// The scheduler reads options_ and not the parameter, which has been moved from by then. This
// relies on options_ being declared before scheduler_ in the class. A record that cannot be opened
// is not reported from here; isOpen and isWritable tell.
LearningRecord::LearningRecord(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)), scheduler_(options_.retention) {
    openAtStart();
}

// On any outcome but Writable the connection is closed again. On Writable it is left open, but
// writable_ stays false until the caller sets it. The contents are checked before probeWrite, so
// the journal mode and schema of a foreign or newer database are not changed.
LearningRecord::Attempt LearningRecord::openForWriting(int lockWaitMs) {
    close();
    writable_ = false;
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        return {Outcome::Damaged, "damaged: not a file"};
    }
    // Measured before SQLite gets the file, since probeWrite writes to it and its emptiness could
    // no longer be seen.
    const bool empty = existed && fs::file_size(path_, ec) == 0 && !ec;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    Attempt attempt{Outcome::Writable, {}};
    if (rc != SQLITE_OK) {
        attempt = {Outcome::Unwritable, reasonOf(db_, rc)};
    } else {
        // Without extended codes reasonOf could not tell an unwritable folder from a read-only
        // file.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, lockWaitMs);
        attempt = checkContents();
        // SQLite may open a write-protected file read-only and still return SQLITE_OK, so the
        // connection has to be asked.
        if (attempt.outcome == Outcome::Writable && sqlite3_db_readonly(db_, "main") == 1) {
            attempt = {Outcome::Unwritable, "the file is read-only"};
        }
        if (attempt.outcome == Outcome::Writable) {
            attempt = probeWrite();
        }
    }
    if (attempt.outcome != Outcome::Writable) {
        close();
        // Only the empty file this attempt made: nothing of the learner's is in it.
        if (!existed && fs::file_size(path_, ec) == 0 && !ec) {
            fs::remove(path_, ec);
        }
    } else if (empty && options_.storedBefore) {
        // An empty file passes as a new record of version 0. The flag changes nothing in how it is
        // opened; it lets openAtStart log the loss.
        lostEmpty_ = true;
    }
    return attempt;
}

// Writable means here only that the contents are whole and ours; whether they can be written is
// for probeWrite, and openReadOnly uses this check as well. Errors that are not damage give
// Unwritable, so the file stays where it is.
LearningRecord::Attempt LearningRecord::checkContents() {
    // Opening does not yet read the file, so one that is not a SQLite database is first noticed at
    // this query.
    const FirstRow version = firstRow(db_, "PRAGMA user_version");
    if (version.rc != SQLITE_ROW) {
        return isDamage(version.rc) ? Attempt{Outcome::Damaged, damageOf(version.rc)}
                                    : Attempt{Outcome::Unwritable, reasonOf(db_, version.rc)};
    }
    if (version.value > kSchemaVersion) {
        return {Outcome::Damaged, "of a newer version"};
    }
    if (version.value < 0) {
        return {Outcome::Damaged,
                "damaged: its schema version is " + std::to_string(version.value)};
    }
    // A sound database gives the single row "ok", otherwise the rows describe problems, so the
    // first row is enough.
    const FirstRow check = firstRow(db_, "PRAGMA quick_check");
    if (check.rc != SQLITE_ROW) {
        return isDamage(check.rc) ? Attempt{Outcome::Damaged, damageOf(check.rc)}
                                  : Attempt{Outcome::Unwritable, reasonOf(db_, check.rc)};
    }
    if (check.text != "ok") {
        return {Outcome::Damaged, "damaged: its integrity check failed"};
    }
    std::set<std::string> tables;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
        &s, nullptr);
    // A row sets rc back to SQLITE_OK to go on. The loop ends with SQLITE_DONE after the last row,
    // or with the error of the prepare or the step, so one test below covers both failures.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db_);
        return isDamage(rc) ? Attempt{Outcome::Damaged, damageOf(rc)}
                            : Attempt{Outcome::Unwritable, reasonOf(db_, rc)};
    }
    for (const std::string& t : tables) {
        if (!kOurTables.count(t)) {
            return {Outcome::Damaged, "another program's database: it holds the table '" + t + "'"};
        }
    }
    // A record of a version that has its tables lost them.
    if (version.value > 0 &&
        !std::includes(tables.begin(), tables.end(), kFirstTables.begin(), kFirstTables.end())) {
        // Version 0 is exempt, as a new file reads as 0 and has no tables yet.
        return {Outcome::Damaged, "damaged: its tables are missing"};
    }
    return {Outcome::Writable, {}};
}

LearningRecord::Attempt LearningRecord::probeWrite() {
    const FirstRow journal = firstRow(db_, "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_ROW) {
        return {Outcome::Unwritable, reasonOf(db_, journal.rc)};
    }
    if (journal.text != "wal") {
        return {Outcome::Unwritable, "it cannot keep its write-ahead log there"};
    }
    // Comes before prepareStatements, which needs the tables of the current version. The reason
    // for a failure is taken from lastWhy_.
    if (!migrate()) {
        return {Outcome::Unwritable, lastWhy_};
    }
    // What a run that was killed left in the log goes into the record, and the
    // log back to nothing: killed again and again, it would grow until it
    // fills the disk. Where it cannot (no room, a reader elsewhere), it stays.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // A full disk or a lock shows only when something is written: write the
    // version as it stands.
    const std::string probe =
        "BEGIN IMMEDIATE; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (!exec(probe.c_str())) {
        // Read before the ROLLBACK, which would replace the connection's last error.
        const std::string why = reasonOf(db_, sqlite3_extended_errcode(db_));
        // If BEGIN succeeded and a later step failed, the transaction would stay open and keep its
        // lock.
        exec("ROLLBACK");
        return {Outcome::Unwritable, why};
    }
    // Synchronous NORMAL in WAL mode: a commit is in the operating system's
    // hands at once, so killing the app loses none; only a power cut may drop
    // the last commits, never the database.
    exec("PRAGMA synchronous=NORMAL");
    // Folded back into the record every 100 pages (not SQLite's 1000): on a
    // nearly full disk the log itself must not be what fills it.
    exec("PRAGMA wal_autocheckpoint=100");
    if (!prepareStatements()) {
        return {Outcome::Damaged, "damaged: its tables cannot be read"};
    }
    return {Outcome::Writable, {}};
}

// With no connection the code is SQLITE_CANTOPEN, which reasonOf words as "it cannot be opened
// there".
std::string LearningRecord::whyLastFailed() const {
    return reasonOf(db_, db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN);
}

// True leaves a connection open for reading, false leaves none; writable_ is false either way. The
// stored version must equal kSchemaVersion, because an older record would need a migration, and
// that is a write.
bool LearningRecord::openReadOnly() {
    close();
    writable_ = false;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    // Where even its lock or shared memory cannot be had, the file as it lies.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        // Both modes can be asked for only in a URI, hence the escaping: "/d/a?b.db" becomes
        // "file:/d/a%3Fb.db?mode=ro".
        const std::string uri = "file:" + uriPath(path_) + mode;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs) ==
            SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, options_.retryLockWaitMs);
            if (checkContents().outcome == Outcome::Writable &&
                firstRow(db_, "PRAGMA user_version").value == kSchemaVersion &&
                prepareStatements()) {
                return true;
            }
        }
        // Also needed after a failed open, since SQLite usually hands out a connection even then.
        close();
    }
    return false;
}

void LearningRecord::openAtStart() {
    const Attempt attempt = openForWriting(options_.lockWaitMs);
    switch (attempt.outcome) {
        case Outcome::Writable:
            writable_ = true;
            if (lostEmpty_) {
                stage::logStream()
                    << "velmora: the learning record '" << path_
                    << "' was empty (0 bytes) though progress had been kept; a new one is "
                       "started\n";
            }
            // A failed query leaves the value 0 and counts as holding nothing.
            if (firstRow(db_, "SELECT EXISTS(SELECT 1 FROM poems) OR EXISTS(SELECT 1 FROM events)")
                    .value) {
                noteHoldsProgress();
            }
            return;
        case Outcome::Damaged:
            setAsideAndStartAnew(attempt.why);
            return;
        case Outcome::Unwritable:
            openReadOnly();
            // Set after openReadOnly, so the reason told is the one that kept the record from
            // being written. cannotKeep comes last because its wording depends on whether a
            // read-only connection was had.
            lastWhy_ = attempt.why;
            cannotKeep();
            return;
    }
}

void LearningRecord::setAsideAndStartAnew(const std::string& why) {
    close();
    writable_ = false;
    const std::string head = "velmora: the learning record '" + path_ + "' is " + why;
    std::error_code ec;
    const std::optional<std::string> aside = stage::FileUtils::setAside(path_);
    if (!aside) {
        lastWhy_ = why + "; it cannot be set aside: " + std::strerror(errno);
        // The line below tells of the failure, so cannotKeep stays silent afterwards, and the next
        // stored change reports that progress is kept again.
        notKeptTold_ = true;
        stage::logStream() << head << " and cannot be set aside (" << std::strerror(errno)
                           << "); progress is not being kept\n";
        return;
    }
    // The log belongs to the old record and may hold commits not yet folded into it. Left here, it
    // would lie beside a new database of the same name.
    if (fs::exists(path_ + "-wal", ec)) {
        stage::FileUtils::setAside(path_ + "-wal");
    }
    // The shared memory is only an index to the log, which SQLite can rebuild, so it is deleted
    // and not kept.
    fs::remove(path_ + "-shm", ec);
    // The path is free now, so this creates a new file. A second failure of any kind is not set
    // aside again, which keeps this from looping.
    const Attempt fresh = openForWriting(options_.lockWaitMs);
    if (fresh.outcome == Outcome::Writable) {
        writable_ = true;
        stage::logStream() << head << "; it is set aside as '" << *aside
                           << "' and a new one started\n";
        return;
    }
    lastWhy_ = fresh.why;
    notKeptTold_ = true;
    stage::logStream() << head << "; it is set aside as '" << *aside
                       << "', and a new one cannot be started (" << fresh.why
                       << "): progress is not being kept\n";
}

// While the record is read-only, each call tries a full open for writing, with the shorter lock
// wait so that a change is not held up for long.
bool LearningRecord::readyToWrite() {
    if (isWritable()) {
        return true;
    }
    const Attempt attempt = openForWriting(options_.retryLockWaitMs);
    switch (attempt.outcome) {
        case Outcome::Writable:
            writable_ = true;
            return true;
        case Outcome::Damaged:
            setAsideAndStartAnew(attempt.why);
            return isWritable();
        case Outcome::Unwritable:
            break;
    }
    lastWhy_ = attempt.why;
    // The try closed the read-only connection, so it has to be opened again for the reads that
    // follow.
    openReadOnly();
    return false;
}

bool LearningRecord::wrote(bool ok) {
    if (ok) {
        if (notKeptTold_) {
            stage::logStream() << "velmora: progress is kept again in the learning record '"
                               << path_ << "'";
            // The count is 0 when the record was unwritable at start but the first change went
            // through. After three failed changes it reads "3 changes", then starts from 0 again,
            // while writeFailures_ keeps its 3.
            if (unstored_ > 0) {
                stage::logStream() << " (" << unstored_ << (unstored_ == 1 ? " change" : " changes")
                                   << " made meanwhile could not be stored)";
            }
            stage::logStream() << "\n";
        }
        notKeptTold_ = false;
        unstored_ = 0;
        noteHoldsProgress();
        return true;
    }
    ++writeFailures_;
    ++unstored_;
    // Called before the reopening below, while isWritable still holds, so that the line speaks of
    // a failed change and not of a read-only record.
    cannotKeep();
    // A connection that failed a write may keep failing its reads: read
    // afresh until the next change can be written.
    if (isWritable()) {
        openReadOnly();
    }
    return false;
}

// Tells once per spell of failure: the flag is cleared only when wrote sees a stored change, so
// repeated failures in between add no lines.
void LearningRecord::cannotKeep() {
    if (notKeptTold_) {
        return;
    }
    notKeptTold_ = true;
    stage::logStream() << "velmora: progress is not being kept: ";
    if (isWritable()) {
        stage::logStream() << "a change could not be written to the learning record '" << path_
                           << "' (" << lastWhy_ << ")";
    } else if (db_) {
        stage::logStream() << "the learning record '" << path_ << "' is opened read-only ("
                           << lastWhy_ << ")";
    } else {
        stage::logStream() << "the learning record '" << path_ << "' cannot be opened (" << lastWhy_
                           << ")";
    }
    stage::logStream() << "; each change tries to write it again\n";
}

void LearningRecord::noteHoldsProgress() {
    if (!options_.storedBefore && !holdsProgressTold_ && options_.holdsProgress) {
        // Set before the call, so a callback that itself changes the record does not set off a
        // second one.
        holdsProgressTold_ = true;
        options_.holdsProgress();
    }
}
