#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace stage::sdl {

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

// Width of one line in the face's pixels.
int lineWidth(TTF_Font* font, const std::string& line);

}  // namespace stage::sdl
