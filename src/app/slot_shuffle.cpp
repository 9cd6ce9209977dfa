/*
 * Shuffles map slots 1 to n in place, one draw per slot from the caller's generator.
 */
#include "app/slot_shuffle.h"

#include <utility>

void shuffleSlots(std::map<int, std::string>& slots, int n, const std::function<int()>& random) {
    if (n <= 0) {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        int j = random() % n + 1;
        if (j != i) {
            std::swap(slots[i], slots[j]);
        }
    }
}
