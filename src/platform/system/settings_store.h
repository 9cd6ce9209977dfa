#pragma once

#include <map>
#include <ostream>
#include <string>
#include <variant>

#include "platform/base/log.h"

namespace stage {

// Persistent key-value store of integers and texts. Every write rewrites the
// whole file atomically (temporary file, fsync, rename), so a crash mid-write
// leaves the previous values intact.
class SettingsStore {
  public:
    using Value = std::variant<int, std::string>;

    // `path` is the store file (a link to it is written through). An
    // unreadable or damaged file is renamed aside (path + ".corrupt", then
    // ".corrupt.1" ..., see FileUtils::setAside) and the store keeps every
    // entry of it that is still whole, writing them back at once. Damage and
    // the first failed write are each told in one line on `log`, which must
    // outlive the store.
    explicit SettingsStore(std::string path, std::ostream& log = logStream());

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    // The stored integer (or the default) brought into [lo, hi]: the file may
    // hold any int (damage, a hand edit, another version), and every screen
    // reads through here so none reaches arithmetic it was not built for.
    int getIntegerInRange(const std::string& key, int defaultValue, int lo, int hi) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    const std::map<std::string, Value>& all() const { return values_; }
    const std::string& path() const { return path_; }
    // True when the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Writes are known to fail (the caller has said so): a failure is not told again.
    void expectWriteFailures() { writeFailureTold_ = true; }

  private:
    void load();
    void save();

    std::string path_;
    std::ostream& log_;
    std::map<std::string, Value> values_;
    bool lastWriteOk_ = true;
    bool writeFailureTold_ = false;
};

}  // namespace stage
