#pragma once

// What the level map and the timed game share: 105 levels, 35 a page.
namespace timed {

constexpr int kLevelCount = 105;
constexpr int kLevelsPerPage = 35;

// The level-map page that holds a level (page 1 for level 1).
constexpr int pageOfLevel(int level) {
    return (level - 1) / kLevelsPerPage + 1;
}

inline constexpr const char* kClickSound = "game590_buttonclick.wav";
inline constexpr const char* kWrongSound = "game590_wrong.mp3";

}  // namespace timed
