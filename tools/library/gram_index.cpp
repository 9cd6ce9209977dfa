/*
 * Turns the fields of all rows into posting lists, one per field and gram, and writes them as a
 * table. Text fields are split among threads into sorted integer keys, merged, and cut into one
 * posting per gram; number fields get their postings directly. Everything gathers in postings_,
 * which write completes with two special rows, sorts, inserts and then empties, so all fields must
 * be added before it is called.
 */
#include "gram_index.h"

#include <algorithm>
#include <map>
#include <thread>

namespace {

// A key holds the row id in its low 20 bits, which is why kMaxRows is 2^20 - 1, and the gram above
// them. Grams need at most 43 bits, so a key fits in 63.
constexpr int kIdBits = 20;
// Code points stay below 2^21, so the second character of a pair cannot run into the first.
constexpr int64_t kPairShift = 21;
constexpr int64_t kAcrossBit = int64_t(1) << 42;

// Code points of a UTF-8 text, ASCII letters folded as LIKE folds them. The
// texts come from the builder's own JSON reading, so they are valid UTF-8.
void decode(const std::string& text, std::vector<int64_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : 3;
        int64_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra && i + size_t(k) < text.size(); ++k) {
            // Each continuation byte adds six bits: E5 BA 8A goes 0x5, 0x17A, 0x5E8A, which is 床.
            c = (c << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        }
        out.push_back(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        i += size_t(extra) + 1;
    }
}

// Seven bits per byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02.
void appendGap(std::string& out, uint64_t gap) {
    while (gap >= 0x80) {
        out.push_back(char((gap & 0x7F) | 0x80));
        gap >>= 7;
    }
    out.push_back(char(gap));
}

// (gram << kIdBits | id) of every gram of texts[begin, end).
void gramKeys(const std::vector<std::string>& texts, size_t begin, size_t end,
              std::vector<uint64_t>& keys) {
    std::vector<int64_t> cs;
    std::vector<uint64_t> grams;
    for (size_t i = begin; i < end; ++i) {
        decode(texts[i], cs);
        grams.clear();
        for (size_t k = 0; k < cs.size(); ++k) {
            grams.push_back(uint64_t(cs[k]));
            // The + 1 keeps a pair at 2^21 or above whatever its first character, so it cannot
            // equal a single character's gram.
            if (k >= 1)
                grams.push_back(uint64_t(((cs[k - 1] + 1) << kPairShift) | cs[k]));
            // The first and third of three characters, flagged so that "a?c" differs from the
            // adjacent pair "ac". The text "abc" thus yields a, b, c, ab, bc and a?c.
            if (k >= 2) {
                grams.push_back(uint64_t(kAcrossBit | ((cs[k - 2] + 1) << kPairShift) | cs[k]));
            }
        }
        // A gram repeated within one text must give its id once, or the posting would contain a
        // gap of 0.
        std::sort(grams.begin(), grams.end());
        grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
        // `i` counts over the whole list, not the slice, so keys from different workers can be
        // merged as they are.
        for (uint64_t g : grams)
            keys.push_back(g << kIdBits | uint64_t(i + 1));
    }
}

}  // namespace

void GramIndex::addTextField(const std::string& field, const std::vector<std::string>& texts) {
    // hardware_concurrency may return 0 when the number is unknown; at least one worker is still
    // used.
    const size_t workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::vector<uint64_t>> parts(workers);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            // The slices meet without gap or overlap: 10 texts for 4 workers give 0-2, 2-5, 5-7
            // and 7-10.
            const size_t begin = texts.size() * w / workers, end = texts.size() * (w + 1) / workers;
            gramKeys(texts, begin, end, parts[w]);
            std::sort(parts[w].begin(), parts[w].end());
        });
    }
    for (auto& t : threads)
        t.join();
    // Each part is sorted; merging them gives every gram's ids ascending.
    while (parts.size() > 1) {
        // Rounded up so that an odd last part gets a place of its own: 5 parts become 3, then 2,
        // then 1.
        std::vector<std::vector<uint64_t>> merged((parts.size() + 1) / 2);
        threads.clear();
        for (size_t m = 0; m < merged.size(); ++m) {
            threads.emplace_back([&, m] {
                if (2 * m + 1 == parts.size()) {
                    merged[m] = std::move(parts[2 * m]);
                    return;
                }
                const auto &a = parts[2 * m], &b = parts[2 * m + 1];
                merged[m].resize(a.size() + b.size());
                std::merge(a.begin(), a.end(), b.begin(), b.end(), merged[m].begin());
                // Swapping with an empty vector gives the memory back at once, where clear() would
                // keep the capacity.
                std::vector<uint64_t>().swap(parts[2 * m]);
                std::vector<uint64_t>().swap(parts[2 * m + 1]);
            });
        }
        for (auto& t : threads)
            t.join();
        parts.swap(merged);
    }
    const std::vector<uint64_t>& keys = parts.front();
    const uint64_t idMask = (uint64_t(1) << kIdBits) - 1;
    // Equal grams lie next to each other, so each outer pass consumes one gram's whole run. Ids 3,
    // 7 and 8 are stored as the gaps 3, 4 and 1.
    for (size_t i = 0; i < keys.size();) {
        const uint64_t gram = keys[i] >> kIdBits;
        Posting p{field, int64_t(gram), {}};
        uint64_t last = 0;
        for (; i < keys.size() && keys[i] >> kIdBits == gram; ++i) {
            const uint64_t id = keys[i] & idMask;
            appendGap(p.ids, id - last);
            last = id;
        }
        postings_.push_back(std::move(p));
    }
}

void GramIndex::addNumberField(const std::string& field, const std::vector<int>& numbers) {
    std::map<int, Posting> byValue;
    std::map<int, uint64_t> last;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == 0)
            continue;
        Posting& p = byValue.try_emplace(numbers[i], Posting{field, numbers[i], {}}).first->second;
        // A value met for the first time has a `last` of 0, so its first gap is the row id itself.
        appendGap(p.ids, i + 1 - last[numbers[i]]);
        last[numbers[i]] = i + 1;
    }
    for (auto& [value, p] : byValue)
        postings_.push_back(std::move(p));
}

bool GramIndex::write(sqlite3* db, size_t rows, std::string& error) {
    // Gaps of 1 throughout spell out the ids 1 to `rows`.
    Posting all{"all", 0, {}};
    for (size_t i = 0; i < rows; ++i)
        appendGap(all.ids, 1);
    postings_.push_back(std::move(all));
    postings_.push_back({"format", 1, {}});
    char* message = nullptr;
    if (sqlite3_exec(db,
                     "CREATE TABLE t_search_gram (field TEXT NOT NULL, gram INTEGER NOT NULL, "
                     "ids BLOB NOT NULL, PRIMARY KEY (field, gram)) WITHOUT ROWID",
                     nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot create the index";
        sqlite3_free(message);
        return false;
    }
    // In key order, so the table's b-tree is filled from the left.
    std::sort(postings_.begin(), postings_.end(), [](const Posting& a, const Posting& b) {
        return a.field != b.field ? a.field < b.field : a.gram < b.gram;
    });
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t_search_gram VALUES (?, ?, ?)", -1, &insert, nullptr);
    // The bindings point straight into postings_, which therefore must not change until the loop
    // is done.
    for (const Posting& p : postings_) {
        sqlite3_bind_text(insert, 1, p.field.data(), int(p.field.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, p.gram);
        sqlite3_bind_blob(insert, 3, p.ids.data(), int(p.ids.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            sqlite3_finalize(insert);
            return false;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    postings_.clear();
    return true;
}
