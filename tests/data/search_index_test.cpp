// The search index on the ancient-poem collection: its list query joins the
// authors, and a poem without an author row is listed with an empty author.
#include "data/search_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ancient/ancient_queries.h"
#include "data/random_criteria.h"
#include "support/app_fixture.h"

namespace {

// The ancient collection's list query, plain: every non-empty criterion a LIKE.
struct AncientQuery {
    // The always-true condition lets each criterion be appended with the same " AND ".
    std::string sql =
        "SELECT s.id, s.d_title, a.d_name FROM t_shici s LEFT JOIN t_author a "
        "ON s.fk_author_id = a.id WHERE 1 = 1";
    std::vector<SqlParam> params;
    std::vector<search_index::Contains> contains;

    // An empty criterion adds no LIKE, because a poem without an author has a NULL name and even
    // "%%" would drop it. With only the title "月" the statement gains one condition, bound to
    // "%月%". The contains list still names all three fields, empty ones included.
    AncientQuery(const std::string& author, const std::string& title, const std::string& verse) {
        const std::pair<const char*, const std::string*> columns[] = {
            {"a.d_name", &author}, {"s.d_title", &title}, {"s.d_content", &verse}};
        for (const auto& [column, text] : columns) {
            if (!text->empty()) {
                sql += std::string(" AND ") + column + " LIKE ?";
                params.emplace_back("%" + *text + "%");
            }
        }
        contains = {{"author", author}, {"title", title}, {"verse", verse}};
    }
};

// Keeps the row order, so comparing two lists checks the sorting as well as the rows found.
std::vector<std::vector<std::string>> asLists(const QueryResult& rows) {
    std::vector<std::vector<std::string>> out;
    for (const ContentRow& r : rows) {
        out.push_back({r["id"], r["d_title"], r["d_name"]});
    }
    return out;
}

TEST(SearchIndexTest, TheAncientCollectionsJoinedQueryFindsWhatLikeFinds) {
    const std::string dir = fullResourceDir();
    if (dir.empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    // The columns come as author, title, verse, which must match the field numbers 0, 1 and 2
    // passed to random.text() below.
    const auto poems =
        readTexts(dir + "/gushici.db",
                  "SELECT a.d_name, s.d_title, s.d_content FROM t_shici s LEFT JOIN t_author a "
                  "ON s.fk_author_id = a.id");
    // RandomCriteria picks a row by index and cannot draw from an empty list, so a failure here
    // has to stop the test.
    ASSERT_GE(poems.size(), 100u);
    RandomCriteria random(poems);
    ResourcesDbSqliteManager db(dir + "/");
    ASSERT_TRUE(db.openSqliteDatebase("gushici.db"));
    // The screen's own search, which opens and closes its database each time.
    ResourcesDbSqliteManager screenDb(dir + "/");
    int found = 0;
    for (int n = 0; n < 1500; ++n) {
        // Separate declarations draw in a fixed order. As arguments of one call the draws could
        // happen in any order, and the criteria would differ between compilers.
        const std::string author = random.text(0), title = random.text(1), verse = random.text(2);
        AncientQuery q(author, title, verse);
        SCOPED_TRACE(q.sql);
        // The plain LIKE query is the reference that both the narrowed query and the screen's
        // search are held to.
        const QueryResult plain = db.searchData(q.sql + " ORDER BY s.id ASC", q.params);
        EXPECT_EQ(asLists(search_index::narrowedQuery(db, q.sql, q.params, "s.id",
                                                      "ORDER BY s.id ASC", q.contains)),
                  asLists(plain));
        if (n % 3 == 0) {
            EXPECT_EQ(asLists(ancient::searchPoems(screenDb, author, title, verse)),
                      asLists(plain));
        }
        found += plain.empty() ? 0 : 1;
    }
    db.closeDataBase();
    // Two empty lists always agree, so more than 300 of the 1500 rounds must find a poem for the
    // comparison to mean anything.
    EXPECT_GT(found, 300);
}

TEST(SearchIndexTest, EmptyCriteriaNameEveryRowAndAnUnknownGramNone) {
    const std::string dir = fullResourceDir();
    if (dir.empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    ResourcesDbSqliteManager db(dir + "/");
    ASSERT_TRUE(db.openSqliteDatebase("gushici.db"));
    const QueryResult all = db.searchData("SELECT id FROM t_shici ORDER BY id", {});
    search_index::Narrowing every = search_index::narrow(db, {{"verse", ""}}, {});
    EXPECT_EQ(every.kind, search_index::Narrowing::Kind::Exact);
    EXPECT_EQ(every.ids.size(), all.size());
    // Exact with no ids is a firm answer that no poem matches, unlike Unusable, which says nothing
    // about the rows.
    search_index::Narrowing none = search_index::narrow(db, {{"verse", "𪚥𪚥"}}, {});
    EXPECT_EQ(none.kind, search_index::Narrowing::Kind::Exact);
    EXPECT_TRUE(none.ids.empty());
    // Texts the index cannot read are left to LIKE.
    for (const char* odd : {"\xa9", "\xe6\x9c", "%", "_%"}) {
        // In turn: a lone continuation byte, a three-byte character cut after two bytes, and texts
        // that LIKE would read as wildcards.
        EXPECT_EQ(search_index::narrow(db, {{"verse", odd}}, {}).kind,
                  search_index::Narrowing::Kind::Unusable)
            << odd;
    }
    db.closeDataBase();
}

}  // namespace
