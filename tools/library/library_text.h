#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One text as a source file gives it, and later as the library stores it.
struct LibraryText {
    std::string title;     // the title, or the 词牌 / 曲牌
    std::string subtitle;  // what follows a 词牌 / 曲牌, or the work a 曲 belongs to
    std::string author;
    std::vector<std::string> lines;
    // Simplified forms (the originals above are kept as the traditional ones).
    std::string titleS, subtitleS, authorS;
    std::vector<std::string> linesS;
    int dynasty = 0;  // index into kDynasties
    int form = 0;     // index into kForms, 0 when it cannot be told
    int64_t fame = 0;
    std::vector<int> collections;  // indexes into the collection table, first = where it was met
    size_t order = 0;              // position in reading order
    // Where the app's own collections hold it too ("anthology" or "ancient"), and its id there.
    std::string curated;
    int64_t curatedId = 0;
};

// Fame tiers above every search count: our own collections, then 唐诗三百首.
inline constexpr int64_t kCuratedTier = 2'000'000'000'000;
inline constexpr int64_t kAnthologyTier = 1'000'000'000'000;

inline constexpr const char* kDynasties[] = {"", "先秦", "汉", "唐", "五代", "宋", "元", "清"};
inline constexpr const char* kForms[] = {"",     "五绝", "七绝", "五律", "七律",
                                         "排律", "古体", "词",   "曲",   "楚辞"};
enum Form { kNoForm, kWuJue, kQiJue, kWuLu, kQiLu, kPaiLu, kGuTi, kCi, kQu, kChuCi };
