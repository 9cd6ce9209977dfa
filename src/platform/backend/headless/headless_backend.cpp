#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/utf8.h"

namespace stage {

HeadlessBackend::HeadlessBackend(Size window) : window_(window) {}

ImageData HeadlessBackend::readPngSize(const std::string& path) {
    ImageData d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return d;
    }
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        return d;
    }
    auto be32 = [&](int at) {
        return int((unsigned(h[at]) << 24) | (unsigned(h[at + 1]) << 16) |
                   (unsigned(h[at + 2]) << 8) | unsigned(h[at + 3]));
    };
    d.width = be32(16);
    d.height = be32(20);
    if (d.width <= 0 || d.height <= 0 || d.width > 16384 || d.height > 16384) {
        d.width = d.height = 0;
    }
    return d;
}

ImageData HeadlessBackend::loadImage(const std::string& path) {
    return readPngSize(path);
}

Size HeadlessBackend::measureText(const TextStyle& style, const std::string& text) {
    return estimateTextSize(style, text);
}

Size estimateTextSize(const TextStyle& style, const std::string& text) {
    // Wide (CJK, full-width) characters take one em, the others half of one.
    const float em = style.fontSize;
    const float lineHeight = em * 1.25f;
    const float maxWidth = style.dimensions.width > 0 ? style.dimensions.width : 0;
    float widest = 0, line = 0;
    int lines = 1;
    for (char32_t c : utf8::decode(text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        float w = utf8::isWide(c) ? em : em * 0.5f;
        if (maxWidth > 0 && line > 0 && line + w > maxWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    return Size(widest, text.empty() ? 0 : lineHeight * float(lines));
}

}  // namespace stage
