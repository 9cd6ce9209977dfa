/*
 * Reads the two content databases with one query each and turns every row into a LibraryText that
 * has only its simplified fields and its origin filled in. eachRow owns the SQLite handles and
 * hands each row to a callback, which picks the columns, splits the body into lines and appends to
 * one shared list. Anthology texts come first, and an empty path skips that database.
 */
#include "curated_texts.h"

#include <sqlite3.h>

#include <functional>

namespace {

// Empty pieces are dropped, so "a##b" split at "#" gives just "a" and "b".
std::vector<std::string> splitLines(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            out.push_back(std::move(line));
        // After the last piece this moves `start` past the end of the text, which is what ends the
        // loop.
        start = end + separator.size();
    }
    return out;
}

std::string column(sqlite3_stmt* st, int i) {
    const unsigned char* text = sqlite3_column_text(st, i);
    // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built from one.
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool eachRow(const std::filesystem::path& file, const char* sql,
             const std::function<void(sqlite3_stmt*)>& row, std::string& error) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // When opening or preparing fails, `st` stays null and the loop below is skipped.
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        row(st);
    ok = ok && rc == SQLITE_DONE;
    // The message belongs to the connection, so it is copied before the close.
    if (!ok)
        error = file.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace

std::vector<LibraryText> readCurated(const std::filesystem::path& anthology,
                                     const std::filesystem::path& ancient, std::string& error) {
    std::vector<LibraryText> out;
    auto add = [&out](const char* source, int64_t id, std::string title, std::string author,
                      std::vector<std::string> lines) {
        LibraryText t;
        t.titleS = std::move(title);
        t.authorS = std::move(author);
        t.linesS = std::move(lines);
        t.curated = source;
        t.curatedId = id;
        out.push_back(std::move(t));
    };
    if (!anthology.empty())
        eachRow(
            anthology, "SELECT D_ID, D_TITLE, D_AUTHOR, D_SHI FROM t_shi ORDER BY D_ID",
            [&](sqlite3_stmt* st) {
                add("anthology", sqlite3_column_int64(st, 0), column(st, 1), column(st, 2),
                    splitLines(column(st, 3), "\\r\\n"));  // stored as the characters \r\n
            },
            error);
    if (!ancient.empty())
        eachRow(
            ancient,
            "SELECT s.id, s.d_title, a.d_name, s.d_content FROM t_shici s "
            "JOIN t_author a ON a.id = s.fk_author_id ORDER BY s.id",
            [&](sqlite3_stmt* st) {
                add("ancient", sqlite3_column_int64(st, 0), column(st, 1), column(st, 2),
                    splitLines(column(st, 3), "#"));
            },
            error);
    return out;
}
