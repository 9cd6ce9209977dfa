#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora_server {

// A file of the site to send, found for a request's target.
struct SiteFile {
    std::filesystem::path path;  // the gzip copy when that is sent
    std::string contentType;
    bool gzip = false;
    // A URL that names its content's digest ("?v=…") never changes.
    bool immutable = false;
};

// The built site folder (build-web/site/), read as it is at each request.
class StaticSite {
  public:
    explicit StaticSite(std::filesystem::path root);

    // The file for `target` ("/", "/app.wasm?v=…"), or nothing when there is
    // none or the path is malformed or leaves the folder.
    std::optional<SiteFile> find(std::string_view target, bool acceptsGzip) const;

    static std::string typeFor(const std::filesystem::path& file);

  private:
    std::filesystem::path root_;
};

}  // namespace velmora_server
