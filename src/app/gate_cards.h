#pragma once

// The gate's cards: the five modules whose pictures the loading screen
// preloads (LoadingSence::objNum), then the library. "savedItemNo" is one of them.
inline constexpr int kGateCards = 6;
