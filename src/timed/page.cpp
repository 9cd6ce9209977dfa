/*
 * Derives page count, record offset, neighbours and window from the four inputs, at construction
 * and again on each calcuate() call.
 */
#include "timed/page.h"

#include <cmath>

Page::Page(int32_t curentPageNo, int32_t recordCount) : Page(curentPageNo, recordCount, 4, 10) {}

Page::Page(int32_t curentPageNo, int32_t recordCount, int32_t pageRecordCount, int32_t scopeSize)
    : curentPageNo_(curentPageNo),
      pageRecordCount_(pageRecordCount),
      recordCount_(recordCount),
      scopeSize_(scopeSize) {
    calcuate();
}

void Page::calcuate() {
    const int32_t c = curentPageNo_;
    const int32_t s = scopeSize_;
    pageCount_ = static_cast<int32_t>(std::ceil(double(recordCount_) / double(pageRecordCount_)));
    first_ = 1;
    last_ = pageCount_;
    pageRecordNo_ = pageRecordCount_ * (c - 1);
    next_ = c + 1 < pageCount_ ? c + 1 : pageCount_;
    prev_ = c - 1 > 1 ? c - 1 : 1;
    scopeStart_ = c - s / 2 >= 2 ? c - s / 2 : 1;
    scopeLast_ = scopeStart_ + s < pageCount_ ? scopeStart_ + s : pageCount_;
    // Near the end the window is cut short, so its start moves back: page 12 of 12 with size 10
    // goes from 7 to 2.
    if (scopeLast_ - scopeStart_ < s) {
        scopeStart_ = scopeLast_ - s >= 2 ? scopeLast_ - s : 1;
    }
}
