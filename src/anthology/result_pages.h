#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "data/resources_db_sqlite_manager.h"

// A search result by list position: every poem's "D_ID", and the list texts
// ("D_TITLE", "D_AUTHOR", "D_KIND") read a page at a time when the list first
// shows a row of that page, so a result of any size costs its ids and the
// pages in view.
class ResultPages {
  public:
    // `db` is the screen's accessor; it outlives this object.
    explicit ResultPages(ResourcesDbSqliteManager& db) : db_(db) {}

    void reset(std::vector<int> ids);
    size_t size() const { return ids_.size(); }
    const std::vector<int>& ids() const { return ids_; }
    // The row at a 0-based position; an empty row past the end.
    ContentRow rowAt(size_t index);

    static constexpr size_t kPageRows = 64;
    static constexpr size_t kKeptPages = 8;

  private:
    ResourcesDbSqliteManager& db_;
    std::vector<int> ids_;
    std::map<size_t, std::vector<ContentRow>> pages_;
};
