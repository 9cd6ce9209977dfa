// Builds the library database from the chinese-poetry package:
//   library_db --package DIR --out FILE [--anthology DB] [--ancient DB] [--limit N]
// Every text once, simplified with the traditional text kept, ranked by fame
// (then by collection order) so that the row ids are the ranking.
#include <opencc/opencc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "corpus_sources.h"
#include "curated_texts.h"
#include "fame_table.h"
#include "gram_index.h"
#include "library_text.h"
#include "text_form.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path package, out, anthology, ancient;
    size_t limit = 0;  // 0 = the whole corpus
};

// Arguments are taken as pairs of flag and value. The program name makes a complete command line
// odd in count, so a last flag without a value is caught by the argc test at the end. A repeated
// flag overrides the earlier one.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--package") {
            o.package = value;
        } else if (flag == "--out") {
            o.out = value;
        } else if (flag == "--anthology") {
            o.anthology = value;
        } else if (flag == "--ancient") {
            o.ancient = value;
        } else if (flag == "--limit") {
            try {
                // std::stoul throws on text that is no number and on a number too large; both end
                // in the usage message.
                o.limit = std::stoul(value);
            } catch (...) {
                return false;
            }
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !o.package.empty() && !o.out.empty();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        // Tests the output, not the position, so empty lines at the start leave no newline behind.
        if (!out.empty())
            out += '\n';
        out += l;
    }
    return out;
}

// The text's body without punctuation or spaces: copies of one text differ in those.
std::string bodyKey(const LibraryText& t) {
    // Each mark takes several bytes in UTF-8, so they are compared as strings and not as single
    // characters.
    static const std::string_view marks[] = {"，", "。", "！", "？", "；", "：", "、", "“",
                                             "”",  "‘",  "’",  "《", "》", "（", "）", "·"};
    // The author opens the key, so the same words under two names stay two texts.
    std::string out = t.authorS + '\x1f';
    for (const std::string& line : t.linesS) {
        for (size_t i = 0; i < line.size();) {
            const auto b = static_cast<unsigned char>(line[i]);
            // Every ASCII byte is dropped, letters and digits as well as spaces. The lines
            // "床前明月光，" and "疑是地上霜。" give 床前明月光疑是地上霜 after the author.
            if (b < 0x80) {
                ++i;
                continue;
            }
            bool mark = false;
            for (std::string_view m : marks) {
                if (line.compare(i, m.size(), m) == 0) {
                    i += m.size();
                    mark = true;
                    break;
                }
            }
            // Copying one byte at a time is enough: every mark starts with a UTF-8 lead byte, so
            // none can match in the middle of a character.
            if (!mark)
                out += line[i++];
        }
    }
    return out;
}

// Each worker thread builds its own pair, so no converter is shared between threads.
struct Converters {
    opencc::SimpleConverter toSimplified{"t2s.json"};
    opencc::SimpleConverter toTraditional{"s2t.json"};
};

// Fills both forms: the original fields end up traditional, the S fields
// simplified. A source said to be simplified is simplified again, since a few
// of its texts are not (and it costs nothing on those that are).
void convert(LibraryText& t, bool sourceSimplified, Converters& cc) {
    auto both = [&](std::string& original, std::string& simplified) {
        if (original.empty())
            return;
        // The simplified form comes first because the traditional one is derived from it when the
        // source is simplified; otherwise the original is left as it was read.
        simplified = cc.toSimplified.Convert(original);
        if (sourceSimplified)
            original = cc.toTraditional.Convert(simplified);
    };
    both(t.title, t.titleS);
    both(t.subtitle, t.subtitleS);
    both(t.author, t.authorS);
    // Sized beforehand so that linesS[i] is always the counterpart of lines[i].
    t.linesS.resize(t.lines.size());
    for (size_t i = 0; i < t.lines.size(); ++i)
        both(t.lines[i], t.linesS[i]);
}

// Every file of every collection, read and converted on all cores, in order.
std::vector<LibraryText> readCorpus(const fs::path& dist, int& errors) {
    struct Job {
        fs::path file;
        int collection;
    };
    std::vector<Job> jobs;
    const auto& table = collections();
    for (size_t c = 0; c < table.size(); ++c) {
        for (const fs::path& f : collectionFiles(dist, table[c]))
            jobs.push_back({f, int(c)});
    }
    // One slot per job, sized before the threads start. Each worker writes only to the slots of
    // jobs it took, so the results need no lock, and the order of the jobs survives whichever
    // thread finishes first.
    std::vector<FileTexts> results(jobs.size());
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::vector<std::thread> threads;
    const unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            Converters cc;
            // The atomic increment hands each index to exactly one worker; a worker stops once it
            // draws one past the end. Large files thus do not hold up a fixed share of the work.
            for (size_t j; (j = next++) < jobs.size();) {
                const Collection& c = table[size_t(jobs[j].collection)];
                results[j] = readCollectionFile(jobs[j].file, c, jobs[j].collection);
                for (LibraryText& t : results[j].texts)
                    convert(t, c.simplified, cc);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    std::vector<LibraryText> texts;
    for (FileTexts& r : results) {
        if (!r.error.empty()) {
            std::cerr << "library_db: " << r.error << "\n";
            ++errors;
        }
        for (LibraryText& t : r.texts) {
            // Numbered here, after the join, so the order follows collections and files and not
            // thread timing.
            t.order = texts.size();
            texts.push_back(std::move(t));
        }
    }
    return texts;
}

// A count is of the words "author title": a title many texts share (句, 无题,
// every 浣溪沙) gathers hits no single text earned, so each gets its share.
void scoreFame(std::vector<LibraryText>& texts, const FameTable& fame) {
    std::unordered_map<std::string, int> sharing;
    // The title counted has to be the one the figure is looked up by: simplified for kCi, the
    // original for the rest.
    auto titleOf = [](const LibraryText& t) -> const std::string& {
        return t.form == kCi ? t.titleS : t.title;
    };
    // Counts every text in the list passed in. main calls this before mergeCopies, so copies from
    // several collections count towards the sharing too.
    for (const LibraryText& t : texts)
        ++sharing[titleOf(t)];
    for (LibraryText& t : texts) {
        const int64_t figure =
            t.form == kCi ? fame.figure(t.authorS, t.titleS) : fame.figure(t.author, t.title);
        // A figure of 9000 for a title that 30 texts share gives each of them 300. This is integer
        // division, so a figure smaller than the number of sharers becomes 0.
        t.fame = figure / std::max(1, sharing[titleOf(t)]);
        // Index 0 is the first entry of collections(). Its bonus is added after the division, so
        // it is not shared out.
        if (std::find(t.collections.begin(), t.collections.end(), 0) != t.collections.end()) {
            t.fame += kAnthologyTier;
        }
    }
}

// The first copy in list order keeps its wording, title and place. Later copies only add their
// collections, raise the fame and supply a form if none is known, so the order readCorpus built
// decides which version survives.
std::vector<LibraryText> mergeCopies(std::vector<LibraryText> texts) {
    std::vector<LibraryText> out;
    std::unordered_map<std::string, size_t> seen;
    for (LibraryText& t : texts) {
        // out.size() is the index the text will get if its key is new; for a known key the entry
        // stays unchanged and gives the index of the kept copy.
        auto [it, fresh] = seen.try_emplace(bodyKey(t), out.size());
        if (fresh) {
            out.push_back(std::move(t));
            continue;
        }
        LibraryText& kept = out[it->second];
        for (int c : t.collections) {
            if (std::find(kept.collections.begin(), kept.collections.end(), c) ==
                kept.collections.end()) {
                kept.collections.push_back(c);
            }
        }
        // Copies may carry different titles and so have different scores; the best one counts.
        kept.fame = std::max(kept.fame, t.fame);
        if (kept.form == kNoForm)
            kept.form = t.form;
    }
    return out;
}

// Our own collections' texts join the library as their curated versions: a
// corpus copy of the same text (or, where the readings differ — the corpus
// has 牀前看月光 — of the same author and title) takes their text and their
// link; the others are added.
void attachCurated(std::vector<LibraryText>& texts, std::vector<LibraryText> curated) {
    // The maps hold indexes and not pointers, because appending to `texts` below may move its
    // elements. try_emplace lets the first text with a given key win, which before any sorting is
    // the earliest in collection order.
    std::unordered_map<std::string, size_t> byTitle, byBody;
    std::unordered_map<std::string, int> dynastyOf;
    for (size_t i = 0; i < texts.size(); ++i) {
        byTitle.try_emplace(FameTable::key(texts[i].authorS, texts[i].titleS), i);
        byBody.try_emplace(bodyKey(texts[i]), i);
        dynastyOf.try_emplace(texts[i].authorS, texts[i].dynasty);
    }
    Converters cc;
    for (LibraryText& c : curated) {
        std::optional<size_t> match;
        // The body is the stronger evidence and is tried first; author and title decide only when
        // no body matches.
        if (auto b = byBody.find(bodyKey(c)); b != byBody.end()) {
            match = b->second;
        } else if (auto t = byTitle.find(FameTable::key(c.authorS, c.titleS)); t != byTitle.end()) {
            match = t->second;
        }
        // readCurated lists the anthology first, so a text found in both databases keeps its
        // anthology link.
        if (match && !texts[*match].curated.empty()) {
            continue;  // in both collections: the first one opens it
        }
        if (!match) {
            auto d = dynastyOf.find(c.authorS);
            // The curated databases supply no dynasty, so it is taken from the author's first text
            // in the corpus; 0 stands for an author not found there.
            c.dynasty = d == dynastyOf.end() ? 0 : d->second;
            c.form = shiForm(c.linesS);
            c.title = cc.toTraditional.Convert(c.titleS);
            c.author = cc.toTraditional.Convert(c.authorS);
            for (const std::string& line : c.linesS)
                c.lines.push_back(cc.toTraditional.Convert(line));
            c.order = texts.size();
            c.fame = kCuratedTier;
            // A new text is registered under both keys, so that a later curated copy of it finds
            // it and is skipped instead of being added twice. This has to happen before the move
            // below empties `c`.
            byBody.try_emplace(bodyKey(c), texts.size());
            byTitle.try_emplace(FameTable::key(c.authorS, c.titleS), texts.size());
            texts.push_back(std::move(c));
            continue;
        }
        LibraryText& t = texts[*match];
        // Only the lines and the link are replaced. Title, author, dynasty, form and collections
        // remain those of the corpus copy.
        t.linesS = c.linesS;
        t.lines.clear();
        for (const std::string& line : c.linesS)
            t.lines.push_back(cc.toTraditional.Convert(line));
        t.curated = c.curated;
        t.curatedId = c.curatedId;
        // Added to the fame, not put in its place, so matched texts still rank among themselves by
        // their figures.
        t.fame += kCuratedTier;
    }
}

// SQLite allocates the message, so it is copied into `error` and then freed here.
bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : "SQL error";
    sqlite3_free(message);
    return false;
}

// Names appear in the order the collections were merged in, joined by 、; a text from the curated
// databases alone has no collections and gives an empty string.
std::string collectionNames(const LibraryText& t) {
    std::string out;
    for (int c : t.collections) {
        if (!out.empty())
            out += "、";
        out += collections()[size_t(c)].name;
    }
    return out;
}

// The space keeps the last character of the title and the first of the subtitle from forming an
// adjacent pair in the index.
std::string searchTitle(const LibraryText& t) {
    return t.titleS + " " + t.subtitleS;
}

// Tables, rows and index are written in one transaction, committed only when all of it succeeded.
// With the journal off SQLite cannot roll back, so after a failure the file is of no use and the
// caller has to delete it.
bool writeDatabase(const fs::path& file, const std::vector<LibraryText>& texts,
                   std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        error = "cannot create " + file.string();
        // sqlite3_open usually hands out a handle even when it fails, and that must be closed as
        // well.
        sqlite3_close(db);
        return false;
    }
    bool ok = exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;", error) &&
              exec(db,
                   "CREATE TABLE t_dynasty (num INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                   "CREATE TABLE t_form (num INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                   "CREATE TABLE t_text (id INTEGER PRIMARY KEY, title TEXT NOT NULL, "
                   "subtitle TEXT NOT NULL, author TEXT NOT NULL, dynasty INTEGER NOT NULL, "
                   "form INTEGER NOT NULL, body TEXT NOT NULL, title_t TEXT NOT NULL, "
                   "subtitle_t TEXT NOT NULL, author_t TEXT NOT NULL, body_t TEXT NOT NULL, "
                   "collections TEXT NOT NULL, fame INTEGER NOT NULL, curated TEXT NOT NULL, "
                   "curated_id INTEGER NOT NULL)",
                   error);
    sqlite3_stmt* st = nullptr;
    // Starts at 1 because 0 means that a text has no known dynasty; the forms below follow the
    // same rule.
    for (size_t i = 1; ok && i < std::size(kDynasties); ++i) {
        sqlite3_prepare_v2(db, "INSERT INTO t_dynasty VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, int(i));
        sqlite3_bind_text(st, 2, kDynasties[i], -1, SQLITE_STATIC);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    for (size_t i = 1; ok && i < std::size(kForms); ++i) {
        sqlite3_prepare_v2(db, "INSERT INTO t_form VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, int(i));
        sqlite3_bind_text(st, 2, kForms[i], -1, SQLITE_STATIC);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    if (ok) {
        sqlite3_prepare_v2(db, "INSERT INTO t_text VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st,
                           nullptr);
        for (size_t i = 0; ok && i < texts.size(); ++i) {
            const LibraryText& t = texts[i];
            const std::string fields[] = {
                t.titleS,   t.subtitleS, t.authorS,       joined(t.linesS),   t.title,
                t.subtitle, t.author,    joined(t.lines), collectionNames(t), t.curated};
            // The row id is the position in the sorted list, counted from 1. GramIndex numbers its
            // rows the same way, which is what ties the postings to this table.
            sqlite3_bind_int64(st, 1, int64_t(i + 1));
            // fields[f] is bound to parameter columns[f], so both lists must keep the same order:
            // fields[3], the simplified body, goes to 7. The numbers left out, 5, 6, 13 and 15
            // along with the id at 1, are bound as integers.
            const int columns[] = {2, 3, 4, 7, 8, 9, 10, 11, 12, 14};
            for (size_t f = 0; f < std::size(fields); ++f) {
                sqlite3_bind_text(st, columns[f], fields[f].data(), int(fields[f].size()),
                                  SQLITE_TRANSIENT);
            }
            sqlite3_bind_int(st, 5, t.dynasty);
            sqlite3_bind_int(st, 6, t.form);
            sqlite3_bind_int64(st, 13, t.fame);
            sqlite3_bind_int64(st, 15, t.curatedId);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // A message already set by an earlier exec is kept.
        if (!ok && error.empty())
            error = sqlite3_errmsg(db);
    }
    if (ok) {
        GramIndex index;
        std::vector<std::string> author, title, body;
        std::vector<int> dynasty, form;
        // These vectors run parallel to `texts`; leaving a row out of one of them would shift
        // every later id in that field.
        for (const LibraryText& t : texts) {
            author.push_back(t.authorS);
            title.push_back(searchTitle(t));
            body.push_back(joined(t.linesS));
            dynasty.push_back(t.dynasty);
            form.push_back(t.form);
        }
        index.addTextField("author", author);
        index.addTextField("title", title);
        index.addTextField("text", body);
        index.addNumberField("dynasty", dynasty);
        index.addNumberField("form", form);
        ok = index.write(db, texts.size(), error) && exec(db, "COMMIT", error);
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

// The order of the steps matters: scoring comes before merging, so that the best score among
// copies can be kept, and curated texts are attached to the merged list, so that each finds a
// single copy. Sorting comes last, because positions then become row ids. Returns 2 for wrong
// arguments and 1 for failures.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: library_db --package DIR --out FILE [--anthology DB] [--ancient DB] "
                     "[--limit N]\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path dist = o.package / "dist";
    if (!fs::is_directory(dist)) {
        std::cerr << "library_db: no chinese-poetry package at " << o.package.string() << "\n";
        return 1;
    }
    int errors = 0;
    std::vector<LibraryText> texts;
    try {
        texts = readCorpus(dist, errors);
    } catch (const std::exception& e) {
        std::cerr << "library_db: cannot convert with OpenCC: " << e.what() << "\n";
        return 1;
    }
    const size_t read = texts.size();
    FameTable fame;
    fame.read(dist / "rank");
    scoreFame(texts, fame);
    texts = mergeCopies(std::move(texts));
    if (!o.anthology.empty() || !o.ancient.empty()) {
        std::string curatedError;
        attachCurated(texts, readCurated(o.anthology, o.ancient, curatedError));
        if (!curatedError.empty()) {
            std::cerr << "library_db: " << curatedError << "\n";
            ++errors;
        }
    }
    std::stable_sort(texts.begin(), texts.end(), [](const LibraryText& a, const LibraryText& b) {
        return a.fame > b.fame;  // stable: equal fame keeps collection order
    });
    // Cut after sorting, so a limit of 100 keeps the 100 highest ranked texts.
    if (o.limit > 0 && texts.size() > o.limit)
        texts.resize(o.limit);
    // A larger id would spill into the gram bits of the index keys.
    if (texts.size() > GramIndex::kMaxRows) {
        std::cerr << "library_db: more texts than the index can number\n";
        return 1;
    }
    // Written beside its destination, so the rename stays within one directory and an existing
    // database remains in place until the new one is complete.
    const fs::path partial = o.out.string() + ".partial";
    std::error_code ec;
    fs::create_directories(o.out.parent_path(), ec);
    // A partial file left by an interrupted run would make CREATE TABLE fail.
    fs::remove(partial, ec);
    std::string error;
    if (!writeDatabase(partial, texts, error)) {
        std::cerr << "library_db: " << error << "\n";
        fs::remove(partial, ec);
        return 1;
    }
    fs::rename(partial, o.out, ec);
    if (ec) {
        std::cerr << "library_db: cannot move the database into place: " << ec.message() << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("library_db: %zu texts (%zu read, %zu figures, %d unreadable files) in %.1f s\n",
                texts.size(), read, fame.size(), errors + fame.errors, seconds);
    // Unreadable files do not stop the build: the database is already in place here, yet the exit
    // code is 1 if there were any.
    return errors + fame.errors > 0 ? 1 : 0;
}
