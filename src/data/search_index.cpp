#include "data/search_index.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace search_index {

namespace {

// Longer texts are left to LIKE, which refuses patterns past its own limit.
constexpr size_t kMaxText = 1000;
constexpr int64_t kPairShift = 21;                // every code point fits in 21 bits
constexpr int64_t kAcrossBit = int64_t(1) << 42;  // above every pair

// Strict UTF-8 (what the builders store and SQLite reads alike); nothing on
// a malformed sequence or a NUL.
std::optional<std::vector<char32_t>> decode(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80           ? 0
                          : (b >> 5) == 0x6  ? 1
                          : (b >> 4) == 0xE  ? 2
                          : (b >> 3) == 0x1E ? 3
                                             : -1;
        if (b == 0 || extra < 0 || i + size_t(extra) >= text.size()) {
            return std::nullopt;
        }
        char32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

int64_t fold(char32_t c) {
    return c >= 'A' && c <= 'Z' ? int64_t(c - 'A' + 'a') : int64_t(c);
}

int64_t pair(char32_t a, char32_t b) {
    return ((fold(a) + 1) << kPairShift) | fold(b);
}

// `a` and `b` with one character between them.
int64_t across(char32_t a, char32_t b) {
    return kAcrossBit | pair(a, b);
}

bool isWildcard(char32_t c) {
    return c == '%' || c == '_';
}

// The grams every matching field holds, and whether holding them all is
// enough to match. Nothing for a text the index cannot read.
struct Grams {
    std::vector<int64_t> grams;
    bool exact = true;
    // Across a lone "_" between two characters; only an index that holds
    // such grams may be asked for them.
    std::vector<int64_t> acrossGrams;
};

std::optional<Grams> gramsOf(const std::string& text) {
    if (text.size() > kMaxText) {
        return std::nullopt;
    }
    auto chars = decode(text);
    if (!chars) {
        return std::nullopt;
    }
    Grams out;
    std::vector<std::vector<char32_t>> pieces(1);
    const std::vector<char32_t>& cs = *chars;
    for (size_t i = 0; i < cs.size(); ++i) {
        if (isWildcard(cs[i])) {
            out.exact = false;  // a wildcard: the literal pieces only narrow
            if (cs[i] == '_' && i > 0 && i + 1 < cs.size() && !isWildcard(cs[i - 1]) &&
                !isWildcard(cs[i + 1])) {
                out.acrossGrams.push_back(across(cs[i - 1], cs[i + 1]));
            }
            pieces.emplace_back();
        } else {
            pieces.back().push_back(cs[i]);
        }
    }
    for (const auto& piece : pieces) {
        if (piece.size() == 1) {
            out.grams.push_back(fold(piece[0]));
        }
        for (size_t j = 1; j < piece.size(); ++j) {
            out.grams.push_back(pair(piece[j - 1], piece[j]));
        }
        if (piece.size() > 2) {
            out.exact = false;  // every pair present, yet maybe not in one run
        }
    }
    return out;
}

std::string jsonList(const std::vector<int64_t>& values) {
    std::string out = "[";
    for (int64_t v : values) {
        if (out.size() > 1) {
            out += ',';
        }
        out += std::to_string(v);
    }
    return out + "]";
}

std::vector<int64_t> decodeIds(std::string_view blob) {
    std::vector<int64_t> ids;
    ids.reserve(blob.size());
    int64_t last = 0;
    uint64_t gap = 0;
    int shift = 0;
    for (char ch : blob) {
        const auto b = static_cast<unsigned char>(ch);
        gap |= uint64_t(b & 0x7F) << shift;
        if (b & 0x80) {
            shift += 7;
            continue;
        }
        last += int64_t(gap);
        ids.push_back(last);
        gap = 0;
        shift = 0;
    }
    return ids;
}

// Every (field, gram) posting; nothing when the index cannot be read.
std::optional<std::vector<std::vector<int64_t>>> postings(
    ResourcesDbSqliteManager& db, const std::map<std::string, std::set<int64_t>>& wanted) {
    std::vector<std::vector<int64_t>> out;
    const std::string sql = std::string("SELECT gram, ids FROM ") + kTable +
                            " WHERE field = ? AND gram IN (SELECT value FROM json_each(?))";
    for (const auto& [field, grams] : wanted) {
        size_t found = 0;
        bool ok = db.forEachRow(sql, {field, jsonList({grams.begin(), grams.end()})},
                                [&](const SqlRow& row) {
                                    out.push_back(decodeIds(row.bytes(1)));
                                    ++found;
                                });
        if (!ok) {
            return std::nullopt;
        }
        if (found < grams.size()) {
            out.emplace_back();  // a gram no row holds: nothing matches
        }
    }
    return out;
}

// Whether the index holds the grams across a character (older ones do not).
bool holdsAcrossGrams(ResourcesDbSqliteManager& db) {
    bool found = false;
    db.forEachRow(std::string("SELECT 1 FROM ") + kTable + " WHERE field = 'format' AND gram = 1",
                  {}, [&found](const SqlRow&) { found = true; });
    return found;
}

}  // namespace

Narrowing narrow(ResourcesDbSqliteManager& db, const std::vector<Contains>& contains,
                 const std::vector<Equals>& equals) {
    Narrowing result;
    std::map<std::string, std::set<int64_t>> wanted, acrossWanted;
    bool exact = true;
    bool wildOnly = false;  // a criterion of wildcards alone narrows nothing
    for (const Contains& c : contains) {
        if (c.text.empty()) {
            continue;
        }
        auto grams = gramsOf(c.text);
        if (!grams) {
            return result;
        }
        exact = exact && grams->exact;
        wildOnly = wildOnly || grams->grams.empty();
        wanted[c.field].insert(grams->grams.begin(), grams->grams.end());
        if (!grams->acrossGrams.empty()) {
            acrossWanted[c.field].insert(grams->acrossGrams.begin(), grams->acrossGrams.end());
        }
    }
    // "a_b": the characters alone narrow little, the gram across the gap much.
    if (!acrossWanted.empty() && holdsAcrossGrams(db)) {
        for (const auto& [field, grams] : acrossWanted) {
            wanted[field].insert(grams.begin(), grams.end());
        }
    }
    for (const Equals& e : equals) {
        wanted[e.field].insert(e.value);
    }
    std::erase_if(wanted, [](const auto& entry) { return entry.second.empty(); });
    if (wanted.empty()) {
        if (wildOnly) {
            return result;  // the plain query reads every row anyway
        }
        wanted["all"].insert(0);
    }
    auto lists = postings(db, wanted);
    if (!lists) {
        return result;
    }
    std::sort(lists->begin(), lists->end(),
              [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<int64_t> ids = std::move(lists->front());
    std::vector<int64_t> both;
    for (size_t i = 1; i < lists->size() && !ids.empty(); ++i) {
        both.clear();
        std::set_intersection(ids.begin(), ids.end(), (*lists)[i].begin(), (*lists)[i].end(),
                              std::back_inserter(both));
        ids.swap(both);
    }
    result.kind = exact || ids.empty() ? Narrowing::Kind::Exact : Narrowing::Kind::Candidates;
    result.ids = std::move(ids);
    return result;
}

void restrictTo(std::string& sql, std::vector<SqlParam>& params, const std::string& idColumn,
                const std::vector<int64_t>& ids) {
    sql += " AND " + idColumn + " IN (SELECT value FROM json_each(?))";
    params.emplace_back(jsonList(ids));
}

QueryResult narrowedQuery(ResourcesDbSqliteManager& db, std::string sql,
                          std::vector<SqlParam> params, const std::string& idColumn,
                          const std::string& orderBy, const std::vector<Contains>& contains,
                          const std::vector<Equals>& equals) {
    const bool criteria =
        !equals.empty() || std::any_of(contains.begin(), contains.end(),
                                       [](const auto& c) { return !c.text.empty(); });
    Narrowing n = criteria ? narrow(db, contains, equals) : Narrowing{};
    if (n.kind != Narrowing::Kind::Unusable) {
        if (n.ids.empty()) {
            return {};
        }
        restrictTo(sql, params, idColumn, n.ids);
    }
    if (!orderBy.empty()) {
        sql += " " + orderBy;
    }
    return db.searchData(sql, params);
}

}  // namespace search_index
