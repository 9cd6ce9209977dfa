#pragma once

#include <cstdint>

// Page arithmetic for a paged list of records: how many pages there are,
// where the current one starts, its neighbours, and the window of page
// numbers a pager around it would show.
class Page {
  public:
    // Four records a page and a window of ten page numbers.
    Page(int32_t curentPageNo, int32_t recordCount);
    Page(int32_t curentPageNo, int32_t recordCount, int32_t pageRecordCount, int32_t scopeSize);

    // Recomputes every derived field from the four inputs (after a setter).
    void calcuate();

    int32_t getCurentPageNo() const { return curentPageNo_; }
    void setCurentPageNo(int32_t v) { curentPageNo_ = v; }
    int32_t getPageRecordCount() const { return pageRecordCount_; }
    void setPageRecordCount(int32_t v) { pageRecordCount_ = v; }
    int32_t getRecordCount() const { return recordCount_; }
    void setRecordCount(int32_t v) { recordCount_ = v; }
    int32_t getScopeSize() const { return scopeSize_; }
    void setScopeSize(int32_t v) { scopeSize_ = v; }
    int32_t getPageCount() const { return pageCount_; }
    void setPageCount(int32_t v) { pageCount_ = v; }
    int32_t getPageRecordNo() const { return pageRecordNo_; }
    void setPageRecordNo(int32_t v) { pageRecordNo_ = v; }
    int32_t getFirst() const { return first_; }
    void setFirst(int32_t v) { first_ = v; }
    int32_t getLast() const { return last_; }
    void setLast(int32_t v) { last_ = v; }
    int32_t getNext() const { return next_; }
    void setNext(int32_t v) { next_ = v; }
    int32_t getPrev() const { return prev_; }
    void setPrev(int32_t v) { prev_ = v; }
    int32_t getScopeStart() const { return scopeStart_; }
    void setScopeStart(int32_t v) { scopeStart_ = v; }
    int32_t getScopeLast() const { return scopeLast_; }
    void setScopeLast(int32_t v) { scopeLast_ = v; }

  private:
    int32_t curentPageNo_ = 1;
    int32_t pageRecordCount_ = 4;
    int32_t recordCount_ = 0;
    int32_t scopeSize_ = 10;
    int32_t pageCount_ = 0;
    int32_t pageRecordNo_ = 0;
    int32_t first_ = 1;
    int32_t last_ = 0;
    int32_t next_ = 0;
    int32_t prev_ = 0;
    int32_t scopeStart_ = 0;
    int32_t scopeLast_ = 0;
};
