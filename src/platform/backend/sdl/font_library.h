#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace stage::sdl {

// Open faces by file and pixel size. System font names ("Arial", "Marker
// Felt") all map to one CJK face so Chinese text always has glyphs.
class FontLibrary {
  public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file that draws `font`: font files as they are (empty when missing),
    // anything else the system face.
    std::string fileFor(const std::string& font, bool isFontFile);
    // Null when the file cannot be opened.
    TTF_Font* get(const std::string& file, int pixelSize);
    void clear();

  private:
    std::string systemFile();
    int faceIndex(const std::string& file);

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, int> faces_;
    std::string systemFile_;
};

}  // namespace stage::sdl
