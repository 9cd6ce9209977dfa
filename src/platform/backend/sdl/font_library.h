#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stage::sdl {

class MappedFile;

// Open faces by file and pixel size. System font names ("Arial", "Marker
// Felt") all map to one CJK face so Chinese text always has glyphs.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file that draws `font`: font files as they are (empty when missing),
    // anything else the system face.
    std::string fileFor(const std::string& font, bool isFontFile);
    // Null when the file cannot be opened.
    TTF_Font* get(const std::string& file, int pixelSize);
    // The faces that draw what `file` lacks, at the same size, in the order they
    // are tried: the system face, then the wide-coverage fallback fonts. The
    // library owns them; they live until clear().
    std::vector<TTF_Font*> fallbacksFor(const std::string& file, int pixelSize);
    // A face of `file` at `pixelSize` for measuring only: the size open
    // already if there is one, else one face per file set to each size asked
    // for in turn, where get() would open (and keep) a face per size. Valid
    // until the next measuring face of the same file is asked for, or clear().
    TTF_Font* measuringFace(const std::string& file, int pixelSize);
    std::vector<TTF_Font*> measuringFallbacks(const std::string& file, int pixelSize);
    void clear();
    // Faces open now, of every file and size.
    size_t openFaces() const;

  private:
    using FaceOpener = TTF_Font* (FontLibrary::*)(const std::string&, int);
    // Every fallback file but `file`, each opened by `open`.
    std::vector<TTF_Font*> fallbackFaces(const std::string& file, int pixelSize, FaceOpener open);
    std::string systemFile();
    const std::vector<std::string>& fallbackFiles();
    int faceIndex(const std::string& file);
    // The file's bytes in memory: the faces read glyphs from there, not
    // through a system call each. Null when it cannot be mapped.
    const MappedFile* mapped(const std::string& file);
    TTF_Font* open(const std::string& file, int pixelSize);

    // Declared first, so the faces reading them are closed before they go.
    std::map<std::string, std::unique_ptr<MappedFile>> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::pair<TTF_Font*, int>> measuring_;  // the face and its size
    std::map<std::string, int> faces_;
    std::string systemFile_;
    std::vector<std::string> fallbackFiles_;
    bool fallbacksFound_ = false;
};

}  // namespace stage::sdl
