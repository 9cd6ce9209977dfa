#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace stage {

// The most recent `Capacity` entries of a record that a long run keeps adding
// to: the oldest goes when a new one would pass the bound.
template <class T, size_t Capacity>
class BoundedLog {
  public:
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;
    static constexpr size_t kCapacity = Capacity;

    void push_back(T entry) {
        if (entries_.size() == Capacity) {
            entries_.pop_front();
        }
        entries_.push_back(std::move(entry));
    }
    void clear() { entries_.clear(); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](size_t i) const { return entries_[i]; }
    const T& front() const { return entries_.front(); }
    const T& back() const { return entries_.back(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const BoundedLog& log, const std::vector<T>& list) {
        return std::equal(log.begin(), log.end(), list.begin(), list.end());
    }

  private:
    std::deque<T> entries_;
};

}  // namespace stage
