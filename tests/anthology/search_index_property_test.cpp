// The search index against the plain LIKE query, on thousands of random
// criteria over thousands of Tang poems (some with ASCII letters, wildcards,
// quotes and characters beyond the Basic Multilingual Plane mixed in).
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anthology/anthology_queries.h"
#include "data/random_criteria.h"
#include "data/search_index.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using search_index::Narrowing;

namespace {

const std::string kDir = std::string(VELMORA_SEARCH_DB_DIR) + "/";

// Author, title, verse: this column order gives the field numbers 0, 1 and 2 used for random texts
// and in kFields.
std::vector<std::array<Chars, 3>> readPoems() {
    return readTexts(kDir + anthology::kDatabase, "SELECT D_AUTHOR, D_TITLE, D_SHI FROM t_shi");
}

std::vector<int> idsOf(const QueryResult& rows) {
    std::vector<int> ids;
    for (const ContentRow& row : rows) {
        ids.push_back(std::stoi(row["D_ID"]));
    }
    return ids;
}

// The four columns that the search list selects, as arrays that compare by value.
std::vector<std::array<std::string, 4>> listOf(const QueryResult& rows) {
    std::vector<std::array<std::string, 4>> out;
    for (const ContentRow& r : rows) {
        out.push_back({r["D_ID"], r["D_TITLE"], r["D_AUTHOR"], r["D_KIND"]});
    }
    return out;
}

// Each random search is answered twice, by the plain LIKE query and through the index, and must
// give the same ids in the same order. The narrowing step is then called on its own, because a
// wrong candidate list could stay hidden behind a correct final result.
TEST(SearchIndexPropertyTest, IndexedSearchFindsExactlyWhatLikeFinds) {
    ASSERT_TRUE(fs::exists(kDir + anthology::kDatabase));
    const auto poems = readPoems();
    ASSERT_GE(poems.size(), 2000u);
    RandomCriteria random(poems);
    ResourcesDbSqliteManager db(kDir);
    int found = 0;
    std::array<int, 3> narrowings{};  // by Narrowing::Kind
    for (int n = 0; n < 3000; ++n) {
        const int kind = random.number(8);  // 8: no such kind
        const std::string author = random.text(0), title = random.text(1), verse = random.text(2);
        SCOPED_TRACE(testing::Message() << "kind " << kind << " [" << author << "] [" << title
                                        << "] [" << verse << "]");
        const QueryResult plain = anthology::searchPoemsPlain(db, kind, author, title, verse);
        const std::vector<int> want = idsOf(plain);
        ASSERT_EQ(anthology::searchPoemIds(db, kind, author, title, verse), want);
        // Whole rows are compared for every fifth search, 600 of the 3000; the ids are compared
        // for all of them.
        if (n % 5 == 0) {
            ASSERT_EQ(listOf(anthology::searchPoems(db, kind, author, title, verse)),
                      listOf(plain));
        }
        // The narrowing itself: exact means exact, candidates hold every match.
        ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
        std::vector<search_index::Equals> equals;
        // Kind 0 stands for all kinds, so it must not become a condition.
        if (kind != 0) {
            equals.push_back({"kind", kind});
        }
        Narrowing narrowed = search_index::narrow(
            db, {{"author", author}, {"title", title}, {"verse", verse}}, equals);
        db.closeDataBase();
        ++narrowings[size_t(narrowed.kind)];
        std::vector<int> named(narrowed.ids.begin(), narrowed.ids.end());
        if (narrowed.kind == Narrowing::Kind::Exact) {
            ASSERT_EQ(named, want);
        } else if (narrowed.kind == Narrowing::Kind::Candidates) {
            // Candidates may name too many rows but must not miss one. std::includes needs both
            // lists in ascending order; the wanted ids come sorted from the query.
            ASSERT_TRUE(std::includes(named.begin(), named.end(), want.begin(), want.end()));
        }
        found += want.empty() ? 0 : 1;
    }
    // The criteria reach every path and find poems often enough to mean something.
    EXPECT_GT(found, 500);
    // Exact, candidates and unusable must each have come up more than 20 times, or a path would go
    // all but untested.
    for (int count : narrowings) {
        EXPECT_GT(count, 20);
    }
}

// Runs from the poems with one character, or two, turned into "_" (at the
// ends too, and side by side): what a user types who forgot a character.
std::vector<std::pair<size_t, std::string>> gapCriteria(
    const std::vector<std::array<Chars, 3>>& poems, int count) {
    // The fixed seed makes a failing criterion come up again on the next run.
    std::mt19937 rng(57);
    auto below = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<std::pair<size_t, std::string>> out;
    while (out.size() < size_t(count)) {
        const size_t field = below(5) < 3 ? 2 : below(2);  // mostly the verse
        const Chars& text = poems[below(poems.size())][field];
        // A gap between two characters needs at least three, and the arithmetic below relies on
        // it: text.size() - 2 would otherwise be zero or wrap around.
        if (text.size() < 3) {
            continue;
        }
        // Three to five characters, never more than the text has. A text of four gives below(2),
        // so a length of 3 or 4.
        const size_t length = 3 + below(std::min<size_t>(3, text.size() - 2));
        const size_t from = below(text.size() - length + 1);
        Chars run(text.begin() + ptrdiff_t(from), text.begin() + ptrdiff_t(from + length));
        // Four times in five the gap is inside the run: with length 5, 1 + below(3) is 1, 2 or 3.
        // Otherwise it may fall on an end. The second gap below can hit the same place and then
        // changes nothing.
        run[below(5) == 0 ? below(length) : 1 + below(length - 2)] = "_";
        if (below(4) == 0) {
            run[below(length)] = "_";
        }
        std::string criterion;
        for (const auto& c : run) {
            criterion += c;
        }
        out.emplace_back(field, criterion);
    }
    return out;
}

const char* const kFields[] = {"author", "title", "verse"};

// Puts the text in one field and leaves the other two empty, with kind 0, so that a single
// criterion is at work.
std::vector<int> searchIn(ResourcesDbSqliteManager& db, size_t field, const std::string& text,
                          bool plain) {
    const std::string none;
    const std::string& author = field == 0 ? text : none;
    const std::string& title = field == 1 ? text : none;
    const std::string& verse = field == 2 ? text : none;
    return plain ? idsOf(anthology::searchPoemsPlain(db, 0, author, title, verse))
                 : anthology::searchPoemIds(db, 0, author, title, verse);
}

// How many rows the index names for the text; every row where it cannot narrow.
size_t candidates(ResourcesDbSqliteManager& db, size_t field, const std::string& text) {
    EXPECT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
    Narrowing n = search_index::narrow(db, {{kFields[field], text}}, {});
    db.closeDataBase();
    // The largest size stands for no narrowing at all, so that a plain comparison ranks it behind
    // any real list.
    return n.kind == Narrowing::Kind::Unusable ? SIZE_MAX : n.ids.size();
}

TEST(SearchIndexPropertyTest, AGapBetweenTwoCharactersIsNarrowedByTheGramAcrossIt) {
    const auto poems = readPoems();
    ResourcesDbSqliteManager db(kDir);
    int found = 0, narrower = 0;
    for (const auto& [field, text] : gapCriteria(poems, 1500)) {
        SCOPED_TRACE(testing::Message() << kFields[field] << " [" << text << "]");
        const std::vector<int> want = searchIn(db, field, text, true);
        ASSERT_EQ(searchIn(db, field, text, false), want);
        found += want.empty() ? 0 : 1;
        // The same pieces with "%" for the gaps: what the characters alone narrow to.
        std::string anyLength = text;
        // "a_b" becomes "a%b". The index then has the characters on both sides to go by, but not
        // the distance between them, so its list can be the same or longer, never shorter.
        std::replace(anyLength.begin(), anyLength.end(), '_', '%');
        const size_t across = candidates(db, field, text);
        const size_t pieces = candidates(db, field, anyLength);
        ASSERT_LE(across, pieces);
        // Where neither form can narrow, both counts are the largest size and the criterion is not
        // counted.
        narrower += across < pieces ? 1 : 0;
    }
    EXPECT_GT(found, 1400) << "each criterion comes from a poem, gaps at the ends aside";
    // Line breaks and rare characters leave little to narrow; the rest is narrowed.
    EXPECT_GT(narrower, 400) << "the grams across a gap narrow";
}

TEST(SearchIndexPropertyTest, AnIndexWithoutTheGramsAcrossAGapNarrowsByThePieces) {
    TempDir dir;
    // The test deletes rows, so it works on a copy and leaves the shared database as it was.
    fs::copy_file(kDir + anthology::kDatabase, dir.file(anthology::kDatabase));
    ResourcesDbSqliteManager db(dir.path());
    {
        // As the index was first built: no format row and no grams across a character.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(anthology::kDatabase).c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "DELETE FROM t_search_gram WHERE field = 'format' OR gram >= "
                               "1 << 42",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Makes sure the statement really removed grams; otherwise the searches below would still
        // run on the full index and prove nothing.
        ASSERT_GT(sqlite3_changes(raw), 1000);
        // Closed before the accessor opens the same file for the searches.
        sqlite3_close(raw);
    }
    const auto poems = readPoems();
    int found = 0;
    for (const auto& [field, text] : gapCriteria(poems, 300)) {
        SCOPED_TRACE(testing::Message() << kFields[field] << " [" << text << "]");
        // The plain query does not depend on the index, so it still gives the right answer for the
        // reduced one.
        const std::vector<int> want = searchIn(db, field, text, true);
        ASSERT_EQ(searchIn(db, field, text, false), want);
        found += want.empty() ? 0 : 1;
    }
    EXPECT_GT(found, 200);
}

TEST(SearchIndexPropertyTest, ADatabaseWithoutTheIndexLeavesTheWorkToLike) {
    const std::string dir = std::string(VELMORA_FIXTURE_DIR) + "/";
    ResourcesDbSqliteManager db(dir);
    ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
    // Without index tables narrow has to report Unusable instead of an empty list, which would
    // read as no poem found.
    EXPECT_EQ(search_index::narrow(db, {{"verse", "月"}}, {}).kind, Narrowing::Kind::Unusable);
    db.closeDataBase();
    EXPECT_EQ(anthology::searchPoemIds(db, 0, "", "", "月"),
              idsOf(anthology::searchPoemsPlain(db, 0, "", "", "月")));
    // Two empty lists would be equal too, so the search must also find something.
    EXPECT_FALSE(anthology::searchPoemIds(db, 0, "", "", "月").empty());
}

}  // namespace
