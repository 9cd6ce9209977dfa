/*
 * Answers size questions without decoding or drawing: a picture's size is read from its PNG
 * header, and a text's size is estimated by adding up character widths taken from the font size.
 * Neither path keeps state between calls.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend/png_header.h"
#include "platform/base/utf8.h"

namespace stage {

HeadlessBackend::HeadlessBackend(Size window) : window_(window) {}

ImageData HeadlessBackend::readPngSize(const std::string& path) {
    ImageData d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return d;
    }
    unsigned char head[kPngHeaderBytes];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    unsigned long w = 0, h = 0;
    // A short file, a header that is no PNG, a zero side or a side above 16384 all give the same
    // untouched result as a file that cannot be opened.
    if (n < sizeof head || !pngHeaderSize(head, w, h) || w == 0 || h == 0 || w > 16384 ||
        h > 16384) {
        return d;
    }
    d.width = int(w);
    d.height = int(h);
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
        // A character wider than the limit still gets placed, because an empty line never wraps.
        // At font size 20 and width 50, three wide characters reach 20, then 40, then wrap, giving
        // a size of 40 x 50.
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
