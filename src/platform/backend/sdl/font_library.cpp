/*
 * Turns font names into files and keeps the SDL_ttf faces opened from them. Drawing faces are
 * cached per file and pixel size, while measuring shares one resizable face per file; both kinds
 * are opened from the file's mapped bytes when mapping works, else by path. Faces belong to the
 * library and stay open until clear(), which leaves the mapped bytes, the chosen face indexes and
 * the font paths already found in place.
 */
#include "platform/backend/sdl/font_library.h"

#include <algorithm>
#include <filesystem>

#include "platform/backend/sdl/mapped_file.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"

namespace stage::sdl {

namespace {

constexpr const char* kSystemResource = "fonts/system.ttc";
constexpr const char* kSystemFallback = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Fonts with the rare characters and the extension planes: the resource folder's
// copies, else the system's (Debian's fonts-hanazono).
constexpr std::pair<const char*, const char*> kWideFallbacks[] = {
    {"fonts/fallback_a.ttf", "/usr/share/fonts/truetype/hanazono/HanaMinA.ttf"},
    {"fonts/fallback_b.ttf", "/usr/share/fonts/truetype/hanazono/HanaMinB.ttf"},
};

bool exists(const std::string& path) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Judges by the extension alone, in any case: "Title.TTF" passes, "Arial" does not.
bool looksLikeFontFile(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

}  // namespace

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // The maps hold raw pointers, so nothing else closes these faces, and it must happen while the
    // bytes in files_ still exist.
    clear();
}

// Pointers handed out earlier dangle after this. Entries for failed opens go too, so those files
// are tried again.
void FontLibrary::clear() {
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    fonts_.clear();
    for (auto& [file, face] : measuring_) {
        if (face.first) {
            TTF_CloseFont(face.first);
        }
    }
    measuring_.clear();
}

size_t FontLibrary::openFaces() const {
    size_t open = 0;
    for (const auto& [key, font] : fonts_) {
        open += font != nullptr;
    }
    for (const auto& [file, face] : measuring_) {
        open += face.first != nullptr;
    }
    return open;
}

// An empty result is not kept as final: each call searches again until a file is found, for
// instance once Platform exists.
std::string FontLibrary::systemFile() {
    if (!systemFile_.empty()) {
        return systemFile_;
    }
    std::string found;
    if (Platform::exists()) {
        found = Platform::get().files().fullPathForFilename(kSystemResource);
    }
    if (found.empty() && exists(kSystemFallback)) {
        found = kSystemFallback;
    }
    systemFile_ = found;
    return found;
}

const std::vector<std::string>& FontLibrary::fallbackFiles() {
    if (fallbacksFound_) {
        return fallbackFiles_;
    }
    // Set before the search, so the list is built once even if it stays empty. A font that turns
    // up later does not join it, and clear() does not reset it.
    fallbacksFound_ = true;
    if (!systemFile().empty()) {
        fallbackFiles_.push_back(systemFile());
    }
    for (const auto& [resource, system] : kWideFallbacks) {
        std::string found;
        if (Platform::exists()) {
            found = Platform::get().files().fullPathForFilename(resource);
        }
        if (found.empty() && exists(system)) {
            found = system;
        }
        if (!found.empty()) {
            fallbackFiles_.push_back(found);
        }
    }
    return fallbackFiles_;
}

std::vector<TTF_Font*> FontLibrary::fallbacksFor(const std::string& file, int pixelSize) {
    return fallbackFaces(file, pixelSize, &FontLibrary::get);
}

std::vector<TTF_Font*> FontLibrary::measuringFallbacks(const std::string& file, int pixelSize) {
    // These faces are shared per file, so a later call with another size may resize the ones in an
    // earlier list.
    return fallbackFaces(file, pixelSize, &FontLibrary::measuringFace);
}

std::vector<TTF_Font*> FontLibrary::fallbackFaces(const std::string& file, int pixelSize,
                                                  FaceOpener open) {
    std::vector<TTF_Font*> out;
    for (const std::string& f : fallbackFiles()) {
        // A file cannot supply glyphs that it lacks itself. The match is on the path's text.
        if (f == file) {
            continue;
        }
        // Fonts that fail to open are left out, so callers get no null entries but perhaps a
        // shorter list.
        if (TTF_Font* font = (this->*open)(f, pixelSize)) {
            out.push_back(font);
        }
    }
    return out;
}

TTF_Font* FontLibrary::measuringFace(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) {
        return nullptr;
    }
    pixelSize = std::min(pixelSize, 1024);
    // A face that get() holds at this size is reused as it is. A stored null is returned too, so a
    // failed open is not repeated here.
    if (auto it = fonts_.find(std::make_pair(file, pixelSize)); it != fonts_.end()) {
        return it->second;
    }
    auto [it, fresh] = measuring_.try_emplace(file, nullptr, 0);
    auto& [face, size] = it->second;
    if (fresh) {
        face = open(file, pixelSize);
        size = pixelSize;
    } else if (face && size != pixelSize) {
        // A face that refuses the new size is closed and its entry stays null. Until clear(), the
        // file can then be measured only at sizes get() has opened.
        if (TTF_SetFontSize(face, pixelSize) != 0) {
            TTF_CloseFont(face);
            face = nullptr;
        }
        size = pixelSize;
    }
    return face;
}

std::string FontLibrary::fileFor(const std::string& font, bool isFontFile) {
    if (isFontFile) {
        return exists(font) ? font : std::string();
    }
    // "title.ttf" is tried as a path, then as a resource, and falls through to the system face if
    // neither exists. A name without a font extension goes straight there.
    if (looksLikeFontFile(font)) {
        if (exists(font)) {
            return font;
        }
        if (Platform::exists()) {
            std::string path = Platform::get().files().fullPathForFilename(font);
            if (!path.empty()) {
                return path;
            }
        }
    }
    return systemFile();
}

int FontLibrary::faceIndex(const std::string& file) {
    auto it = faces_.find(file);
    if (it != faces_.end()) {
        return it->second;
    }
    // A collection holds several regional faces; Chinese text wants the
    // simplified-Chinese one.
    int chosen = 0;
    // The probe's size does not matter, as it is opened just to count the faces in the file.
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 12, 0);
    if (probe) {
        long faces = TTF_FontFaces(probe);
        TTF_CloseFont(probe);
        for (long i = 0; i < faces && i < 16; ++i) {
            TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 12, i);
            if (!f) {
                continue;
            }
            const char* family = TTF_FontFaceFamilyName(f);
            std::string name = family ? family : "";
            TTF_CloseFont(f);
            // "Noto Sans CJK SC" matches, while "Noto Sans Mono CJK SC" is passed over. The first
            // match wins, and with none the index stays 0.
            if (name.find(" SC") != std::string::npos && name.find("Mono") == std::string::npos) {
                chosen = int(i);
                break;
            }
        }
    }
    faces_[file] = chosen;
    return chosen;
}

TTF_Font* FontLibrary::get(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) {
        return nullptr;
    }
    // Clamped before the key is made, so requests for 1500 and 2000 share the face of size 1024.
    pixelSize = std::min(pixelSize, 1024);
    auto key = std::make_pair(file, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = open(file, pixelSize);
    fonts_[key] = font;  // a failure too, so a missing file is not looked for every frame
    return font;
}

TTF_Font* FontLibrary::open(const std::string& file, int pixelSize) {
    // The stream made over these bytes is closed along with the face but does not own them, so the
    // mapping has to outlive every face opened from it.
    const MappedFile* bytes = mapped(file);
    return bytes ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1,
                                       pixelSize, faceIndex(file))
                 : TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex(file));
}

const MappedFile* FontLibrary::mapped(const std::string& file) {
    // A failed mapping leaves a null entry, so it is tried once per file and open() uses the path
    // from then on.
    auto [it, fresh] = files_.try_emplace(file);
    if (fresh) {
        auto bytes = std::make_unique<MappedFile>(file);
        // SDL reads memory of at most INT_MAX bytes.
        if (bytes->data() && bytes->size() <= size_t(INT32_MAX)) {
            it->second = std::move(bytes);
        }
    }
    return it->second.get();
}

}  // namespace stage::sdl
