/*
 * Looks up a row's values by column name. find() does a binary search over the shared, sorted
 * names, and the other lookups build on it.
 */
#include "data/content_row.h"

#include <algorithm>
#include <stdexcept>

const std::string* ContentRow::find(std::string_view name) const {
    if (!table_) {
        return nullptr;
    }
    const auto& names = table_->names;
    auto it = std::lower_bound(names.begin(), names.end(), name,
                               [](const std::string& a, std::string_view b) { return a < b; });
    if (it == names.end() || *it != name) {
        return nullptr;
    }
    // With 3 names, row 2 has first_ = 6, so the name at position 1 reads values[7].
    return &table_->values[first_ + size_t(it - names.begin())];
}

const std::string& ContentRow::operator[](std::string_view name) const {
    // Static, so the reference returned for a missing name stays valid after the call.
    static const std::string kEmpty;
    const std::string* value = find(name);
    return value ? *value : kEmpty;
}

const std::string& ContentRow::at(std::string_view name) const {
    const std::string* value = find(name);
    if (!value) {
        throw std::out_of_range("no column " + std::string(name));
    }
    return *value;
}

bool operator==(const ContentRow& a, const ContentRow& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a.nameAt(i) != b.nameAt(i) || a.valueAt(i) != b.valueAt(i)) {
            return false;
        }
    }
    return true;
}
