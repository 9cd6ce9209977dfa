/*
 * Turns the target of a web request into a file under the site folder, with its content type and
 * two flags on how to send it. find cuts off the query, decodes the path once, adds index.html for
 * a folder and then checks the path segment by segment before it looks at the disk. The root is
 * set in the constructor and no result is cached, so a file added or removed shows at the next
 * call.
 */
#include "server/static_site.h"

#include <map>
#include <system_error>

namespace velmora_server {

namespace {

// Gives nothing when a "%" is not followed by two hex digits. Decoded text is not read again, so
// "%252e" comes out as "%2e", not ".".
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return std::nullopt;
        }
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

bool isRegularFile(const std::filesystem::path& path) {
    // With an error code the call answers false for a path it cannot examine, instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

StaticSite::StaticSite(std::filesystem::path root) : root_(std::move(root)) {}

std::string StaticSite::typeFor(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"},
        {".ttf", "font/ttf"},
        {".ttc", "font/collection"},
        {".otf", "font/otf"},
        {".db", "application/octet-stream"},
        {".plist", "application/xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // Lowercased because the keys are, so "A.PNG" finds image/png.
    std::string extension = file.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<SiteFile> StaticSite::find(std::string_view target, bool acceptsGzip) const {
    auto query = target.find('?');
    std::string_view rawPath = target.substr(0, query);
    bool versioned = false;
    if (query != std::string_view::npos) {
        std::string_view rest = target.substr(query + 1);
        versioned = rest.starts_with("v=") || rest.find("&v=") != std::string_view::npos;
    }
    // Decoding comes before the checks, so an encoded dot or slash is judged like a plain one:
    // "/a/%2e%2e/b" fails on its second segment.
    auto decoded = percentDecoded(rawPath);
    if (!decoded || decoded->empty() || decoded->front() != '/' ||
        decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos) {
        return std::nullopt;
    }
    std::string relative = decoded->substr(1);
    if (relative.empty() || relative.back() == '/') {
        relative += "index.html";
    }
    // Nothing outside the folder: no "." or ".." segment, no empty one.
    std::filesystem::path path = root_;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        std::string segment = relative.substr(start, end == std::string::npos ? end : end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        path /= segment;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    // The type is taken from the plain name, before file.path may turn to the ".gz" copy, whose
    // extension would give application/octet-stream.
    SiteFile file{path, typeFor(path), false, versioned};
    if (acceptsGzip) {
        std::filesystem::path packed = path;
        packed += ".gz";
        if (isRegularFile(packed)) {
            file.path = packed;
            file.gzip = true;
        }
    }
    return file;
}

}  // namespace velmora_server
