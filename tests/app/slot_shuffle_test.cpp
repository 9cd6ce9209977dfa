#include "app/slot_shuffle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::map<int, std::string> slots(const std::string& letters) {
    std::map<int, std::string> m;
    for (size_t i = 0; i < letters.size(); ++i) {
        m[int(i) + 1] = std::string(1, letters[i]);
    }
    return m;
}

std::string joined(const std::map<int, std::string>& m) {
    std::string s;
    for (auto& [k, v] : m) {
        s += v;
    }
    return s;
}

// A random source that returns the given values in turn.
std::function<int()> scripted(std::vector<int> values) {
    auto at = std::make_shared<size_t>(0);
    return [values, at] { return values.at((*at)++); };
}

}  // namespace

TEST(SlotShuffleTest, EachSlotSwapsOnceWithTheDrawnSlot) {
    struct Case {
        std::vector<int> draws;
        std::string result;
    };
    // n = 4: a draw r picks slot r mod 4 + 1.
    const Case cases[] = {
        {{0, 1, 2, 3}, "abcd"},    // every slot draws itself: nothing moves
        {{1, 0, 3, 2}, "abcd"},    // 1<->2 then 2<->1, 3<->4 then 4<->3: undone
        {{3, 3, 3, 3}, "dabc"},    // 1<->4, 2<->4, 3<->4; 4 draws itself
        {{5, 6, 7, 4}, "acdb"},    // taken mod n: 1<->2, 2<->3, 3<->4, 4<->1
        {{102, 0, 1, 0}, "dacb"},  // 1<->3, 2<->1, 3<->2, 4<->1
    };
    for (const Case& c : cases) {
        auto m = slots("abcd");
        shuffleSlots(m, 4, scripted(c.draws));
        EXPECT_EQ(joined(m), c.result);
    }
}

TEST(SlotShuffleTest, OnlyTheFirstNSlotsTakePartAndNoneDrawsNothing) {
    auto m = slots("abcdef");
    shuffleSlots(m, 3, scripted({2, 2, 2}));  // 1<->3, 2<->3; 3 draws itself
    EXPECT_EQ(joined(m), "cabdef");

    auto untouched = slots("abc");
    shuffleSlots(untouched, 0, [] {
        ADD_FAILURE() << "no draw for no slots";
        return 0;
    });
    EXPECT_EQ(joined(untouched), "abc");
}
