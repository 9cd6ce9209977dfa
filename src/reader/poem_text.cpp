/*
 * Shapes titles and times for display, measuring titles in UTF-8 bytes, not characters, so a
 * Chinese character usually counts as three.
 */
#include "reader/poem_text.h"

#include "data/text_helpers.h"

namespace {

constexpr size_t kListTitleBytes = 24;

bool isContinuationByte(char c) {
    // In UTF-8 every byte after a character's first has the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string twoDigits(int value) {
    std::string digits = int2str(value);
    if (value < 10) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

std::string minutesAndSeconds(float seconds) {
    // Negative values and NaN fail the test and become 0. For 3725 seconds the result is "02:05".
    int whole = seconds > 0 ? int(seconds) : 0;
    return twoDigits(whole % 3600 / 60) + ":" + twoDigits(whole % 60);
}

}  // namespace

std::string shortenListTitle(const std::string& title) {
    if (title.size() <= kListTitleBytes) {
        return title;
    }
    size_t cut = kListTitleBytes;
    // title[cut] is the first byte dropped. With one ASCII letter before three-byte characters,
    // bytes 24 and 23 are continuations, so the cut moves to 22.
    while (cut > 0 && isContinuationByte(title[cut])) {
        --cut;
    }
    return title.substr(0, cut) + "..";
}

float readerTitleFontSize(const std::string& title) {
    size_t n = title.size();
    if (n <= 12) {
        return 90;
    }
    if (n <= 27) {
        return 70;
    }
    if (n <= 48) {
        return 50;
    }
    return 40;
}

bool readerTitleWraps(const std::string& title) {
    // 49 is the first length given size 40 above; change both together.
    return title.size() >= 49;
}

std::string timeLine(float current, float total) {
    return minutesAndSeconds(current) + " / " + minutesAndSeconds(total);
}
