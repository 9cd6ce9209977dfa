/*
 * Checks the paging arithmetic of Page against a table of worked cases. Four inputs (page,
 * records, records per page, window size) lead to eight derived values, which expectDerived
 * compares in one go. The constructor derives them at once; after a setter they stay stale until
 * calcuate runs.
 */
#include "timed/page.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    int32_t page, records, perPage, scope;
    int32_t pageCount, recordNo, next, prev, scopeStart, scopeLast;
};

void expectDerived(const Page& p, const Expected& e) {
    EXPECT_EQ(p.getPageCount(), e.pageCount);
    EXPECT_EQ(p.getPageRecordNo(), e.recordNo);
    EXPECT_EQ(p.getFirst(), 1);
    EXPECT_EQ(p.getLast(), e.pageCount);
    EXPECT_EQ(p.getNext(), e.next);
    EXPECT_EQ(p.getPrev(), e.prev);
    EXPECT_EQ(p.getScopeStart(), e.scopeStart);
    EXPECT_EQ(p.getScopeLast(), e.scopeLast);
}

}  // namespace

TEST(PageTest, WorkedExamples) {
    // The record number is the count of records before the page: page 3 at 35 a page gives 2 * 35
    // = 70. Next and prev stop at the last and first page. A window of 10 spans up to 11 numbers:
    // page 7 starts at 7 - 5 = 2 and ends at 12, while page 24 is held at 25 and so starts at 15.
    const Expected cases[] = {
        // The level map: 105 levels, 35 a page.
        {1, 105, 35, 10, 3, 0, 2, 1, 1, 3},
        {2, 105, 35, 10, 3, 35, 3, 1, 1, 3},
        {3, 105, 35, 10, 3, 70, 3, 2, 1, 3},
        // A long list: the window of page numbers follows the current page.
        {7, 100, 4, 10, 25, 24, 8, 6, 2, 12},
        {24, 100, 4, 10, 25, 92, 25, 23, 15, 25},
        {1, 100, 4, 10, 25, 0, 2, 1, 1, 11},
        // A partial last page still counts; no records give no pages.
        {1, 101, 4, 10, 26, 0, 2, 1, 1, 11},
        {1, 0, 4, 10, 0, 0, 0, 1, 1, 0},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << e.page << ", " << e.records << ", " << e.perPage
                                          << ", " << e.scope << ")");
        Page p(e.page, e.records, e.perPage, e.scope);
        EXPECT_EQ(p.getCurentPageNo(), e.page);
        EXPECT_EQ(p.getRecordCount(), e.records);
        EXPECT_EQ(p.getPageRecordCount(), e.perPage);
        EXPECT_EQ(p.getScopeSize(), e.scope);
        expectDerived(p, e);
        // The two-argument constructor defaults to 4 records a page and a window of 10, so only
        // rows with those values can be reused for it.
        if (e.perPage == 4 && e.scope == 10) {
            SCOPED_TRACE("two-argument form");
            Page two(e.page, e.records);
            EXPECT_EQ(two.getPageRecordCount(), 4);
            EXPECT_EQ(two.getScopeSize(), 10);
            expectDerived(two, e);
        }
    }
}

TEST(PageTest, CalcuateRecomputesFromTheInputsASetterChanged) {
    Page p(1, 105, 35, 10);
    p.setCurentPageNo(3);
    // Still the value for page 1, although the page number is now 3.
    EXPECT_EQ(p.getPageRecordNo(), 0) << "a setter alone derives nothing";
    p.calcuate();
    expectDerived(p, {3, 105, 35, 10, 3, 70, 3, 2, 1, 3});

    p.setRecordCount(100);
    p.setPageRecordCount(4);
    p.setCurentPageNo(24);
    p.calcuate();
    expectDerived(p, {24, 100, 4, 10, 25, 92, 25, 23, 15, 25});

    // Derived fields have setters too; calcuate overwrites them.
    p.setNext(99);
    p.setScopeStart(-5);
    p.setFirst(7);
    EXPECT_EQ(p.getNext(), 99);
    EXPECT_EQ(p.getScopeStart(), -5);
    EXPECT_EQ(p.getFirst(), 7);
    // With these five, each derived field holds a wrong value, so the final check fails if
    // calcuate skips one.
    p.setPageCount(1);
    p.setPageRecordNo(1);
    p.setLast(1);
    p.setPrev(1);
    p.setScopeLast(1);
    p.calcuate();
    expectDerived(p, {24, 100, 4, 10, 25, 92, 25, 23, 15, 25});
}
