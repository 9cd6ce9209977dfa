/*
 * Turns SQLite result codes into words, tells damage from other failures, and offers two small
 * helpers for queries and URI file names. Result codes carry the primary code in their low byte
 * and detail above it, hence the masking with 0xff wherever only the kind of failure matters.
 */
#include "record/record_sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace record_sqlite {

std::string reasonOf(sqlite3* db, int code) {
    // The system's own error is looked at first, so a full disk is named even when SQLite reports
    // it under a more general code.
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
    // The extended read-only codes had to be tested above, because masked they all become
    // SQLITE_READONLY.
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

bool isDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

std::string damageOf(int code) {
    return (code & 0xff) == SQLITE_NOTADB ? "damaged: not a SQLite database" : "damaged";
}

// An rc of SQLITE_ROW means a row was read; with any other code, value and text stay 0 and empty.
// A NULL column also leaves them so, but with SQLITE_ROW.
FirstRow firstRow(sqlite3* db, const char* sql) {
    FirstRow row;
    row.rc = SQLITE_ERROR;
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
    // Finalizing frees the column text, which is why it was copied into the row; a null statement
    // from a failed prepare is accepted.
    sqlite3_finalize(s);
    return row;
}

std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        // These three have a meaning of their own in a URI: escape, query and fragment. A '?' is
        // 0x3F and becomes "%3F".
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

}  // namespace record_sqlite
