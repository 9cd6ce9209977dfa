// The search index against the plain LIKE query, on thousands of random
// criteria over thousands of Tang poems (some with ASCII letters, wildcards,
// quotes and characters beyond the Basic Multilingual Plane mixed in).
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anthology/anthology_queries.h"
#include "data/random_criteria.h"
#include "data/search_index.h"

namespace fs = std::filesystem;
using search_index::Narrowing;

namespace {

const std::string kDir = std::string(VELMORA_SEARCH_DB_DIR) + "/";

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

std::vector<std::array<std::string, 4>> listOf(const QueryResult& rows) {
    std::vector<std::array<std::string, 4>> out;
    for (const ContentRow& r : rows) {
        out.push_back({r["D_ID"], r["D_TITLE"], r["D_AUTHOR"], r["D_KIND"]});
    }
    return out;
}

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
        if (n % 5 == 0) {
            ASSERT_EQ(listOf(anthology::searchPoems(db, kind, author, title, verse)),
                      listOf(plain));
        }
        // The narrowing itself: exact means exact, candidates hold every match.
        ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
        std::vector<search_index::Equals> equals;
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
            ASSERT_TRUE(std::includes(named.begin(), named.end(), want.begin(), want.end()));
        }
        found += want.empty() ? 0 : 1;
    }
    // The criteria reach every path and find poems often enough to mean something.
    EXPECT_GT(found, 500);
    for (int count : narrowings) {
        EXPECT_GT(count, 20);
    }
}

TEST(SearchIndexPropertyTest, ADatabaseWithoutTheIndexLeavesTheWorkToLike) {
    const std::string dir = std::string(VELMORA_FIXTURE_DIR) + "/";
    ResourcesDbSqliteManager db(dir);
    ASSERT_TRUE(db.openSqliteDatebase(anthology::kDatabase));
    EXPECT_EQ(search_index::narrow(db, {{"verse", "月"}}, {}).kind, Narrowing::Kind::Unusable);
    db.closeDataBase();
    EXPECT_EQ(anthology::searchPoemIds(db, 0, "", "", "月"),
              idsOf(anthology::searchPoemsPlain(db, 0, "", "", "月")));
    EXPECT_FALSE(anthology::searchPoemIds(db, 0, "", "", "月").empty());
}

}  // namespace
