#pragma once

// Random search criteria drawn from a collection's own texts, for holding the
// search index to the plain LIKE query.
#include <sqlite3.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A text split into its UTF-8 characters.
using Chars = std::vector<std::string>;

// The three texts of every row of `sql` (NULL as empty), each split.
inline std::vector<std::array<Chars, 3>> readTexts(const std::string& path,
                                                   const std::string& sql) {
    std::vector<std::array<Chars, 3>> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::array<Chars, 3> row;
        for (int c = 0; c < 3; ++c) {
            const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            const std::string text = raw ? raw : "";
            for (size_t i = 0; i < text.size();) {
                size_t n = 1;
                while (i + n < text.size() &&
                       (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
                    ++n;
                }
                row[size_t(c)].push_back(text.substr(i, n));
                i += n;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Characters that the index must read as LIKE does, and a few it cannot read.
inline const std::vector<std::string> kOddCharacters = {
    "%",  "_",  "'",  "\"", "\\",     "a", "A", "B", "i",    "L",       "𠀀",
    "𪚥", "月", "，", "的", "\\r\\n", "ǅ", "é", " ", "\xa9", "\xe6\x9c"};

class RandomCriteria {
  public:
    explicit RandomCriteria(const std::vector<std::array<Chars, 3>>& rows) : rows_(rows) {}

    // Mostly a run of characters from some row's field (0..2), sometimes bent.
    std::string text(size_t field) {
        if (chance(0.35)) {
            return "";
        }
        if (chance(0.05)) {
            return pick(kOddCharacters) + (chance(0.5) ? pick(kOddCharacters) : "");
        }
        const Chars& source = rows_[index(rows_.size())][chance(0.9) ? field : index(3)];
        std::vector<std::string> run;
        if (!source.empty()) {
            size_t length = 1 + index(std::min<size_t>(4, source.size()));
            size_t from = index(source.size() - length + 1);
            run.assign(source.begin() + ptrdiff_t(from), source.begin() + ptrdiff_t(from + length));
        }
        if (chance(0.25)) {
            run.insert(run.begin() + ptrdiff_t(index(run.size() + 1)), pick(kOddCharacters));
        }
        if (chance(0.1) && !run.empty()) {
            run[index(run.size())] = pick(kOddCharacters);
        }
        std::string out;
        for (const auto& c : run) {
            out += c;
        }
        return out;
    }
    // 0 (any) more often than not, else 1 .. most.
    int number(int most) { return chance(0.6) ? 0 : 1 + int(index(size_t(most))); }

  private:
    bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }
    size_t index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    const std::string& pick(const std::vector<std::string>& v) { return v[index(v.size())]; }

    const std::vector<std::array<Chars, 3>>& rows_;
    std::mt19937 rng_{14};
};
