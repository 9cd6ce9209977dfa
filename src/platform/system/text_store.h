#pragma once

#include <map>
#include <string>

namespace stage {

// The UI texts and game data of "strings.plist": an XML property list whose
// root dict maps keys to strings.
class TextStore {
  public:
    // Replaces the contents with the dict in `xml`. Returns false (and keeps
    // nothing) when the text is not a property list with a dict of strings;
    // entries whose value is not a string are skipped.
    [[nodiscard]] bool loadFromXml(const std::string& xml);
    // Reads and parses the file; false when it is missing or malformed.
    [[nodiscard]] bool loadFromFile(const std::string& path);

    // A missing key reads as empty text.
    const std::string& valueForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    size_t size() const { return values_.size(); }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace stage
