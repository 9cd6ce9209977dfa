#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

// The package's popularity figures (rank/): per author and title (rank/poet,
// traditional) or author and 词牌 (rank/ci), the least of the five search
// engines' counts: one engine's count alone is often wildly off.
class FameTable {
  public:
    // Unreadable files are skipped; `errors` counts them.
    void read(const std::filesystem::path& rankDir);
    // 0 when the package has no figure.
    int64_t figure(const std::string& author, const std::string& title) const;
    size_t size() const { return figures_.size(); }
    int errors = 0;

    static std::string key(const std::string& author, const std::string& title) {
        return author + '\x1f' + title;
    }

  private:
    void readFile(const std::filesystem::path& file, const char* titleKey);
    std::unordered_map<std::string, int64_t> figures_;
};
