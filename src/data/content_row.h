#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rows of one result share one table: the column names once, in byte
// order and each name once, and every row's values one after another. A
// 50,000-row search then costs one allocation per result instead of a map
// node per value.
struct ContentTable {
    std::vector<std::string> names;
    // names.size() values per row, in the order of `names`.
    std::vector<std::string> values;
};

// One result row: column name -> value as text (NULL as empty text). When two
// columns share a name (a "*" over a join), the first one is kept. Copies are
// cheap and keep the result's table alive.
class ContentRow {
  public:
    ContentRow() = default;
    ContentRow(std::shared_ptr<const ContentTable> table, std::size_t row)
        : table_(std::move(table)), first_(row * table_->names.size()) {}

    // The value, or empty text for a name the row does not hold.
    const std::string& operator[](std::string_view name) const;
    // The value; throws std::out_of_range for a name the row does not hold.
    const std::string& at(std::string_view name) const;
    std::size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    std::size_t size() const { return table_ ? table_->names.size() : 0; }
    bool empty() const { return size() == 0; }
    // The i-th column in name order.
    const std::string& nameAt(std::size_t i) const { return table_->names[i]; }
    const std::string& valueAt(std::size_t i) const { return table_->values[first_ + i]; }

    // Same names with the same values.
    friend bool operator==(const ContentRow& a, const ContentRow& b);

  private:
    const std::string* find(std::string_view name) const;

    std::shared_ptr<const ContentTable> table_;
    std::size_t first_ = 0;
};
