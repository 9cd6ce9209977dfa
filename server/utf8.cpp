/*
 * Counts code points by decoding one sequence after another, and stops with no value at the first
 * malformed one; empty text gives 0.
 */
#include "server/utf8.h"

namespace velmora_server {

std::optional<std::size_t> utf8Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t point;
        char32_t least;
        if (byte < 0x80) {
            extra = 0;
            point = byte;
            least = 0;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            point = byte & 0x1F;
            least = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            point = byte & 0x0F;
            least = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            point = byte & 0x07;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        // Keeps text[i + k] below inside the text: with extra = 2 and two bytes left, 2 <= 2 means
        // cut short.
        if (text.size() - i <= extra) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // The bound in least catches overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        i += extra + 1;
        ++count;
    }
    return count;
}

}  // namespace velmora_server
