// The library's search beside SQLite FTS5 (trigram) on the same texts, in one
// run: 200 queries drawn from the library itself (runs of 1–7 characters of
// real lines, titles, authors, and combinations with a dynasty or a form),
// each answered as the library screen needs it — every matching id, ranked,
// and the rows of the first 50. Reports p50 and p99 per way, and the size of
// our index beside the FTS5 table's.
//
// usage: library_bench [benchmark flags] [LIBRARY_DB]
//   or VELMORA_LIBRARY_DB; defaults to the built resource folder's library
//   (the test build's slice; give the full one from build-release/resources).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "library/library_queries.h"
#include "search_databases.h"

namespace fs = std::filesystem;

namespace {

// Compares two ways of answering the same queries over one library file. main draws the queries
// and reads the table sizes through a read-only connection, then has buildFts copy the texts into
// a scratch database. The two registered benchmarks pass the same query list to runQueries, one
// with indexSearch and one with ftsSearch, so their figures differ by the search alone. The
// scratch folder holds fts.db and sometimes a link to the library, so it has to stay until both
// benchmarks have run.
constexpr size_t kQueries = 200;
// Both ways read at most this many rows per query, so neither is charged for more text than the
// other.
constexpr size_t kShown = 50;

using Query = library::Criteria;

// Splits UTF-8 by the lead byte of each character. For "床a" the first byte 0xE5 shifted right by 4
// is 0xE, so three bytes are taken, then 0x61 is below 0x80 and takes one: two entries. A byte
// that fits none of the first three tests counts as four, and substr shortens a piece that would
// pass the end.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Every one-byte character counts, so ASCII letters, digits and spaces end a run as well. The
// search in marks goes by bytes, but a whole UTF-8 character can match there just where a
// character begins.
bool isPunctuation(const std::string& c) {
    static const std::string marks = "，。！？；：、“”‘’《》（）·\n";
    return c.size() == 1 || marks.find(c) != std::string::npos;
}

// A run of 1–7 characters of `text` without punctuation; empty when it has none.
std::string runOf(const std::string& text, std::mt19937& rng) {
    const std::vector<std::string> cs = codePoints(text);
    if (cs.empty())
        return {};
    const size_t length = std::uniform_int_distribution<size_t>(1, 7)(rng);
    const size_t start = std::uniform_int_distribution<size_t>(0, cs.size() - 1)(rng);
    std::string out;
    // The run can come out shorter than drawn. In "床前明月光，疑是" a start of 3 and a length of 5 give
    // "月光", as the comma stops it; a start on the comma itself gives an empty string, which
    // drawQueries has to allow for.
    for (size_t i = start; i < cs.size() && i < start + length && !isPunctuation(cs[i]); ++i) {
        out += cs[i];
    }
    return out;
}

struct Sampled {
    std::string title, author, body;
    int dynasty, form;
};

std::vector<Query> drawQueries(sqlite3* db) {
    std::vector<Sampled> texts;
    sqlite3_stmt* st = nullptr;
    // Every 97th text: famous and obscure alike.
    sqlite3_prepare_v2(db,
                       "SELECT title, author, body, dynasty, form FROM t_text WHERE id % 97 = 1 "
                       "ORDER BY id",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A NULL column gives a null pointer, which must not reach the std::string constructor, so
        // it becomes an empty string.
        auto text = [st](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        texts.push_back(
            {text(0), text(1), text(2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 4)});
    }
    sqlite3_finalize(st);
    std::vector<Query> out;
    // The fixed seed repeats the draw: the same library and the same standard library give the
    // same queries in the same order.
    std::mt19937 rng(28);
    // i counts attempts, not queries kept, so a rejected draw moves on to the next kind instead of
    // trying the same one again. Without sampled texts the loop never starts and the list stays
    // empty.
    for (size_t i = 0; out.size() < kQueries && !texts.empty(); ++i) {
        const Sampled& t = texts[rng() % texts.size()];
        library::Criteria c;
        // Of eight attempts in a row, three search the body alone, and one each the title, the
        // author, author with dynasty, body with form, and title with author.
        switch (i % 8) {
            case 0:
            case 1:
            case 2:
                c.text = runOf(t.body, rng);
                break;
            case 3:
                c.title = runOf(t.title, rng);
                break;
            case 4:
                c.author = t.author;
                break;
            case 5:
                c.author = t.author;
                c.dynasty = t.dynasty;
                break;
            case 6:
                c.text = runOf(t.body, rng);
                c.form = t.form;
                break;
            case 7:
                c.title = runOf(t.title, rng);
                c.author = t.author;
                break;
        }
        // Dynasty and form don't count here: case 6 with an empty run would filter by form alone
        // and is dropped. Case 7 with an empty title run still has its author and stays as a query
        // by author.
        if (!c.text.empty() || !c.title.empty() || !c.author.empty())
            out.push_back(c);
    }
    return out;
}

double percentile(std::vector<double> v, int p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Adding 99 rounds the division up. For 200 values p50 gives rank 100 and p99 gives rank 198,
    // read at indices 99 and 197; the clamp keeps p = 0 from reading before the first value.
    const size_t rank = (v.size() * size_t(p) + 99) / 100;  // nearest rank
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

double megabytes(sqlite3* db, const char* schema, const char* like) {
    sqlite3_stmt* st = nullptr;
    // dbstat has a row per page, named after the table or index that owns it, so the sum covers
    // every b-tree whose name fits the pattern. No match gives NULL, read as 0, and an SQLite
    // built without dbstat also ends in 0.
    const std::string sql = std::string("SELECT sum(pgsize) FROM dbstat('") + schema +
                            "') WHERE name LIKE '" + like + "'";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    double bytes = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    return bytes / (1024 * 1024);
}

// The same texts in an FTS5 trigram table of a scratch database, with the
// library attached for the dynasty and form.
struct Fts {
    // Opened by buildFts and closed by main after the benchmarks, since ftsSearch runs on this
    // connection.
    sqlite3* db = nullptr;
    double buildSeconds = 0, size = 0;
};

Fts buildFts(const std::string& library, const std::string& scratch) {
    Fts f;
    sqlite3_open((scratch + "fts.db").c_str(), &f.db);
    const auto start = std::chrono::steady_clock::now();
    // The rowid is the text's id, which ftsSearch joins on, and lib stays attached for that join.
    // Title and subtitle are joined by a space, the same expression ftsSearch uses for short title
    // patterns.
    const std::string sql =
        "ATTACH '" + library +
        "' AS lib;"
        "CREATE VIRTUAL TABLE f USING fts5(author, title, body, tokenize = 'trigram');"
        "INSERT INTO f (rowid, author, title, body) SELECT id, author, title || ' ' || subtitle, "
        "body FROM lib.t_text;";
    char* error = nullptr;
    // A failure is reported but does not end the run.
    if (sqlite3_exec(f.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "fts5: " << (error ? error : "failed") << "\n";
        sqlite3_free(error);
    }
    f.buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // FTS5 keeps its data in shadow tables such as f_data and f_content, which "f%" takes in, so
    // this size includes the table's own copy of the texts.
    f.size = megabytes(f.db, "main", "f%");
    return f;
}

// Ids by FTS5, then the rows of the first 50, as the screen reads them. A
// trigram table answers LIKE from three characters on and finds nothing for
// shorter patterns, so those are read from the texts themselves.
size_t ftsSearch(sqlite3* db, const library::Criteria& c) {
    // The constant condition lets each criterion below be appended with AND, whichever come first.
    std::string sql = "SELECT f.rowid FROM f JOIN lib.t_text t ON t.id = f.rowid WHERE 1 = 1";
    std::vector<std::string> likes;
    const std::tuple<const char*, const char*, const std::string*> criteria[] = {
        {"f.author", "t.author", &c.author},
        {"f.title", "(t.title || ' ' || t.subtitle)", &c.title},
        {"f.body", "t.body", &c.text}};
    for (auto [indexed, plain, text] : criteria) {
        if (!text->empty()) {
            // Characters are counted, not bytes: "明月" is six bytes but two characters, so it goes
            // to the plain column, while "明月光" goes to the FTS5 one.
            sql += std::string(" AND ") + (codePoints(*text).size() >= 3 ? indexed : plain) +
                   " LIKE ?";
            // Pushed in the same order as the question marks are written, so likes[i] belongs to
            // parameter i + 1 below.
            likes.push_back("%" + *text + "%");
        }
    }
    // Zero means no filter, for the form below too.
    if (c.dynasty)
        sql += " AND t.dynasty = " + std::to_string(c.dynasty);
    if (c.form)
        sql += " AND t.form = " + std::to_string(c.form);
    sql += " ORDER BY f.rowid";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (size_t i = 0; i < likes.size(); ++i) {
        sqlite3_bind_text(st, int(i + 1), likes[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    std::vector<int64_t> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    const std::string rows =
        "SELECT id, title, author, body FROM lib.t_text WHERE id IN (SELECT value FROM "
        "json_each(?)) ORDER BY id";
    std::string list = "[";
    // The ids travel as one JSON array such as [3,17], so a single parameter serves any number of
    // them; no ids give [], which selects no rows.
    for (size_t i = 0; i < ids.size() && i < kShown; ++i) {
        list += (i ? "," : "") + std::to_string(ids[i]);
    }
    list += "]";
    sqlite3_prepare_v2(db, rows.c_str(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, list.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
    sqlite3_finalize(st);
    return ids.size();
}

size_t indexSearch(ResourcesDbSqliteManager& db, const library::Criteria& c) {
    std::vector<int64_t> ids = library::searchIds(db, c);
    // The minimum keeps the end iterator inside ids when fewer than 50 match. The count returned
    // is still that of all matches.
    std::vector<int64_t> shown(ids.begin(), ids.begin() + ptrdiff_t(std::min(ids.size(), kShown)));
    QueryResult rows = library::listRows(db, shown);
    benchmark::DoNotOptimize(rows.data());
    return ids.size();
}

// Each query once per pass, timed alone; p50 and p99 over all of them.
template <typename Search>
void runQueries(benchmark::State& state, const std::vector<Query>& queries, Search search) {
    std::vector<double> ms;
    size_t found = 0;
    for (auto _ : state) {
        for (const Query& q : queries) {
            const auto start = std::chrono::steady_clock::now();
            found += search(q);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["p99_ms"] = percentile(ms, 99);
    state.counters["queries"] = double(queries.size());
    // Matches per pass over the query list, so the two ways' totals can be set side by side.
    state.counters["found"] = double(found) / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before argv[1] is read: it removes the benchmark flags it knows and leaves the
    // path.
    benchmark::Initialize(&argc, argv);
    std::string file = search_databases::fromEnv(
        "VELMORA_LIBRARY_DB", std::string(VELMORA_DEFAULT_RESOURCES) + "/" + library::kDatabase);
    if (argc > 1)
        file = argv[1];
    if (!fs::exists(file)) {
        std::cerr << "library_bench: no library at " << file << "\n";
        return 1;
    }
    const fs::path path = fs::absolute(file);
    std::string folder = path.parent_path().string() + "/";
    const std::string scratch = search_databases::scratchFolder("velmora-library");
    // The manager is given a folder, not a file, so a library under another name is linked into
    // the scratch folder under library::kDatabase.
    if (path.filename() != library::kDatabase) {
        fs::create_symlink(path, fs::path(scratch) / library::kDatabase);
        folder = scratch;
    }
    sqlite3* library = nullptr;
    sqlite3_open_v2(path.c_str(), &library, SQLITE_OPEN_READONLY, nullptr);
    const std::vector<Query> queries = drawQueries(library);
    const double indexSize = megabytes(library, "main", "t_search_gram%");
    const double textSize = megabytes(library, "main", "t_text%");
    sqlite3_close(library);

    Fts fts = buildFts(path.string(), scratch);
    std::cerr << "library: " << queries.size() << " queries; texts " << textSize << " MB; index "
              << indexSize << " MB; FTS5 trigram " << fts.size << " MB (built in "
              << fts.buildSeconds << " s)\n";

    // The lambdas capture main's locals by reference and run later, inside RunSpecifiedBenchmarks,
    // so those locals must not change or end before it returns.
    benchmark::RegisterBenchmark("library/index",
                                 [&](benchmark::State& state) {
                                     // Made outside the timed loop, so opening the database is not
                                     // part of any query's time.
                                     ResourcesDbSqliteManager db(folder);
                                     runQueries(state, queries, [&db](const library::Criteria& c) {
                                         return indexSearch(db, c);
                                     });
                                     state.counters["size_MB"] = indexSize;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("library/fts5_trigram",
                                 [&](benchmark::State& state) {
                                     runQueries(state, queries, [&fts](const library::Criteria& c) {
                                         return ftsSearch(fts.db, c);
                                     });
                                     state.counters["size_MB"] = fts.size;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(fts.db);
    fs::remove_all(scratch);
    return 0;
}
