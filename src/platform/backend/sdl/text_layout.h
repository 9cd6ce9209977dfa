#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stage::sdl {

// A face and the faces that draw, glyph by glyph, what it lacks. Non-owning:
// the faces belong to the FontLibrary and outlive the layout.
struct FaceChain {
    TTF_Font* primary = nullptr;
    std::vector<TTF_Font*> fallbacks;

    // The first face that has the glyph; the primary (its missing-glyph box) when none has.
    TTF_Font* faceFor(uint32_t codePoint) const;
};

// A piece of a line drawn with one face.
struct GlyphRun {
    TTF_Font* face = nullptr;
    std::string text;
};

// True when `face` has a glyph for every character of `text` (so no fallback
// face need be opened for it).
bool providesAll(TTF_Font* face, const std::string& text);

// The line cut where the face that draws it changes.
std::vector<GlyphRun> splitRuns(const FaceChain& faces, const std::string& line);

// Text broken into lines, in the pixels of the face it was laid out with.
struct TextLayout {
    std::vector<std::string> lines;
    int width = 0;   // widest line
    int height = 0;  // all lines
    int lineSkip = 0;
};

// Breaks at newlines and, when `wrapWidth` > 0, wherever a line would grow
// wider: between any two Chinese characters, at spaces inside Latin words.
TextLayout layoutText(TTF_Font* font, const std::string& text, int wrapWidth);
// With `maxLines`, only the first lines (for a box that shows no more).
TextLayout layoutText(const FaceChain& faces, const std::string& text, int wrapWidth,
                      size_t maxLines = 0);

// A line longer than this many bytes is measured and drawn piece by piece,
// so the face never works on more than one piece at a time.
constexpr size_t kLinePieceBytes = 512;
// Where the pieces of about kLinePieceBytes end that `line` is cut into, at
// character boundaries.
std::vector<size_t> pieceEnds(const std::string& line);

// Width of one line in the face's pixels.
int lineWidth(TTF_Font* font, const std::string& line);
int lineWidth(const FaceChain& faces, const std::string& line);

}  // namespace stage::sdl
