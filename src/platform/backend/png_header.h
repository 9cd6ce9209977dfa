#pragma once

#include <cstddef>
#include <cstring>

namespace stage {

// The bytes a PNG's size is read from: its signature and its IHDR chunk.
inline constexpr size_t kPngHeaderBytes = 24;

// Width and height from the first kPngHeaderBytes of a file, as the header
// states them; false when those bytes start no PNG.
inline bool pngHeaderSize(const unsigned char (&head)[kPngHeaderBytes], unsigned long& width,
                          unsigned long& height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto be32 = [&head](size_t at) {
        return (unsigned long)head[at] << 24 | (unsigned long)head[at + 1] << 16 |
               (unsigned long)head[at + 2] << 8 | (unsigned long)head[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace stage
