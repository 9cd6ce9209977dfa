#include "platform/backend/sdl/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/base/utf8.h"

namespace stage::sdl {

namespace {

// Byte length of the first `count` UTF-8 characters of `s` from `at`.
size_t advanceChars(const std::string& s, size_t at, int count) {
    size_t i = at;
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
            ++i;
        }
        --count;
    }
    return i;
}

// Start of the UTF-8 character that ends just before `at`.
size_t previousChar(const std::string& s, size_t at) {
    size_t i = at;
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            break;
        }
    }
    return i;
}

std::string charAt(const std::string& s, size_t at) {
    return s.substr(at, advanceChars(s, at, 1) - at);
}

// Chinese typesetting keeps closing marks off the start of a line and
// opening marks off its end.
bool mayNotStartLine(const std::string& c) {
    static const char* const marks[] = {"，", "。", "、", "；", "：", "？", "！", "》",
                                        "〉", "」", "』", "）", "”",  "’",  "…",  ",",
                                        ".",  ";",  ":",  "?",  "!",  ")"};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

bool mayNotEndLine(const std::string& c) {
    static const char* const marks[] = {"《", "〈", "「", "『", "（", "“", "‘", "("};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

bool isWordByte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '\'' || c == '-');
}

// How many characters of `para` from `at` fit in `wrapWidth`, at least one.
// Measures a stretch a little longer than the last line rather than all the
// rest, so a long paragraph is laid out in time proportional to its length.
size_t fittingEnd(TTF_Font* font, const std::string& para, size_t at, int wrapWidth, int& window) {
    while (true) {
        size_t stop = advanceChars(para, at, window);
        std::string stretch = para.substr(at, stop - at);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, stretch.c_str(), wrapWidth, &extent, &count) != 0) {
            return para.size();
        }
        size_t end = at + advanceChars(stretch, 0, std::max(count, 1));
        if (end < stop || stop >= para.size()) {
            window = std::max(16, 2 * count);
            return end;
        }
        window *= 2;  // all of it fits: the line goes on past the stretch
    }
}

void wrapParagraph(TTF_Font* font, const std::string& para, int wrapWidth,
                   std::vector<std::string>& out, size_t maxLines) {
    size_t at = 0;
    if (para.empty()) {
        out.emplace_back();
        return;
    }
    int window = 64;
    while (at < para.size() && out.size() < maxLines) {
        size_t end = fittingEnd(font, para, at, wrapWidth, window);
        if (end >= para.size()) {
            out.push_back(para.substr(at));
            return;
        }
        // Carry one character over rather than strand a mark.
        size_t back = previousChar(para, end);
        if (back > at &&
            (mayNotStartLine(charAt(para, end)) || mayNotEndLine(charAt(para, back)))) {
            end = back;
        }
        // Do not cut a Latin word in two when the line has a space to break at.
        if (isWordByte(para[end - 1]) && isWordByte(para[end])) {
            size_t space = para.rfind(' ', end - 1);
            if (space != std::string::npos && space > at) {
                end = space + 1;
            }
        }
        std::string line = para.substr(at, end - at);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out.push_back(line);
        at = end;
        while (at < para.size() && para[at] == ' ') {
            ++at;
        }
    }
}

// The code point at `at` and the byte length of its UTF-8 form; a malformed
// single byte reads as itself, a longer malformed start as U+FFFD.
uint32_t decodeAt(const std::string& s, size_t at, size_t& length) {
    char32_t cp = 0;
    length = utf8::decodeAt(s, at, cp);
    // A well-formed U+FFFD is three bytes long: one byte, it stands for a malformed one.
    return length == 1 && cp == 0xFFFD ? static_cast<unsigned char>(s[at]) : uint32_t(cp);
}

}  // namespace

TTF_Font* FaceChain::faceFor(uint32_t codePoint) const {
    if (!primary || TTF_GlyphIsProvided32(primary, codePoint) || codePoint < 0x20) {
        return primary;
    }
    for (TTF_Font* f : fallbacks) {
        if (f && TTF_GlyphIsProvided32(f, codePoint)) {
            return f;
        }
    }
    return primary;
}

bool providesAll(TTF_Font* face, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 1;
        uint32_t cp = decodeAt(text, at, length);
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(face, cp)) {
            return false;
        }
        at += length;
    }
    return true;
}

std::vector<GlyphRun> splitRuns(const FaceChain& faces, const std::string& line) {
    std::vector<GlyphRun> runs;
    size_t at = 0;
    while (at < line.size()) {
        size_t length = 1;
        TTF_Font* face = faces.faceFor(decodeAt(line, at, length));
        if (runs.empty() || runs.back().face != face) {
            runs.push_back({face, {}});
        }
        runs.back().text.append(line, at, length);
        at += length;
    }
    return runs;
}

int lineWidth(const FaceChain& faces, const std::string& line) {
    int total = 0;
    for (const GlyphRun& run : splitRuns(faces, line)) {
        total += lineWidth(run.face, run.text);
    }
    return total;
}

int lineWidth(TTF_Font* font, const std::string& line) {
    int total = 0;
    size_t at = 0;
    for (size_t end : pieceEnds(line)) {
        const std::string piece = line.substr(at, end - at);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0) {
            total += w;
        }
        at = end;
    }
    return total;
}

std::vector<size_t> pieceEnds(const std::string& line) {
    std::vector<size_t> ends;
    for (size_t at = 0; at < line.size();) {
        size_t end = std::min(line.size(), at + kLinePieceBytes);
        // A character is at most four bytes: stray continuation bytes end a piece all the same.
        for (int k = 0;
             k < 3 && end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80;
             ++k) {
            ++end;
        }
        ends.push_back(end);
        at = end;
    }
    return ends;
}

TextLayout layoutText(TTF_Font* font, const std::string& text, int wrapWidth) {
    return layoutText(FaceChain{font, {}}, text, wrapWidth);
}

TextLayout layoutText(const FaceChain& faces, const std::string& text, int wrapWidth,
                      size_t maxLines) {
    TextLayout layout;
    TTF_Font* font = faces.primary;
    if (!font || text.empty()) {
        return layout;
    }
    maxLines = maxLines == 0 ? SIZE_MAX : maxLines;
    size_t start = 0;
    while (layout.lines.size() < maxLines) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') {
            para.pop_back();
        }
        if (wrapWidth > 0) {
            wrapParagraph(font, para, wrapWidth, layout.lines, maxLines);
        } else {
            layout.lines.push_back(para);
        }
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    for (auto& line : layout.lines) {
        layout.width = std::max(layout.width, lineWidth(faces, line));
    }
    layout.lineSkip = TTF_FontLineSkip(font);
    layout.height = int(layout.lines.size() - 1) * layout.lineSkip + TTF_FontHeight(font);
    return layout;
}

}  // namespace stage::sdl
