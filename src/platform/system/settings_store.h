#pragma once

#include <map>
#include <string>
#include <variant>

namespace stage {

// Persistent key-value store of integers and texts. Every write rewrites the
// whole file atomically (temporary file, fsync, rename), so a crash mid-write
// leaves the previous values intact.
class SettingsStore {
  public:
    using Value = std::variant<int, std::string>;

    // `path` is the store file (a link to it is written through). An
    // unreadable or corrupt file is renamed aside (path + ".corrupt", then
    // ".corrupt.1" ..., see FileUtils::setAside) and the store starts empty.
    explicit SettingsStore(std::string path);

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    const std::map<std::string, Value>& all() const { return values_; }
    const std::string& path() const { return path_; }
    // True when the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }

  private:
    void load();
    void save();

    std::string path_;
    std::map<std::string, Value> values_;
    bool lastWriteOk_ = true;
};

}  // namespace stage
