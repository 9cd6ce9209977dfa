#pragma once

#include <functional>
#include <map>
#include <string>

// The shuffle of the quiz's loose characters and the timed game's pool: for slot i = 1..n, one draw
// j = (random mod n) + 1, and slots i and j swap when they differ. Not a
// uniform permutation, and a character may stay in its own slot; the screens
// rely on exactly this order for a given seed.
void shuffleSlots(std::map<int, std::string>& slots, int n, const std::function<int()>& random);
