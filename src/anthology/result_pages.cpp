/*
 * Serves list rows for a result held as ids, fetching texts in blocks on first use and caching
 * them until a new result or a full cache drops them.
 */
#include "anthology/result_pages.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "anthology/anthology_queries.h"
#include "data/text_helpers.h"

void ResultPages::reset(std::vector<int> ids) {
    ids_ = std::move(ids);
    pages_.clear();
}

ContentRow ResultPages::rowAt(size_t index) {
    if (index >= ids_.size()) {
        return {};
    }
    // Index 130 falls on page 2, which starts at 128, so its row is at offset 2.
    const size_t page = index / kPageRows;
    auto found = pages_.find(page);
    if (found == pages_.end()) {
        // A full cache is emptied as a whole, which bounds it to 8 pages or 512 rows.
        if (pages_.size() >= kKeptPages) {
            pages_.clear();
        }
        const size_t first = page * kPageRows;
        const size_t end = std::min(ids_.size(), first + kPageRows);
        std::vector<int> wanted(ids_.begin() + ptrdiff_t(first), ids_.begin() + ptrdiff_t(end));
        std::unordered_map<int, ContentRow> byId;
        for (ContentRow& row : anthology::listRows(db_, wanted)) {
            byId.emplace(str2int(row["D_ID"]), std::move(row));
        }
        std::vector<ContentRow> rows;
        rows.reserve(wanted.size());
        // Puts the rows back in result order; an id without a row gets an empty one, so offsets
        // stay right.
        for (int id : wanted) {
            auto row = byId.find(id);
            rows.push_back(row == byId.end() ? ContentRow() : row->second);
        }
        found = pages_.emplace(page, std::move(rows)).first;
    }
    return found->second[index - page * kPageRows];
}
