#include "platform/system/settings_store.h"

#include <pugixml.hpp>

#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/system/file_utils.h"

namespace stage {

namespace {

constexpr const char* kRoot = "settings";
constexpr const char* kInt = "int";
constexpr const char* kString = "string";
constexpr const char* kKey = "key";

// Values are ours byte for byte: keep white-space-only texts and lone
// carriage returns, which default XML parsing would drop or rewrite.
constexpr unsigned kParseOptions =
    (pugi::parse_default | pugi::parse_ws_pcdata) & ~static_cast<unsigned>(pugi::parse_eol);

std::optional<int> parseInt(const char* text) {
    std::string_view s(text);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// The file is only ever written by us; anything unexpected means damage.
std::optional<std::map<std::string, SettingsStore::Value>> parse(const std::string& data) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_utf8)) {
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != kRoot) {
        return std::nullopt;
    }
    std::map<std::string, SettingsStore::Value> values;
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) {
            continue;
        }
        pugi::xml_attribute key = n.attribute(kKey);
        if (!key) {
            return std::nullopt;
        }
        std::string_view kind(n.name());
        if (kind == kInt) {
            auto v = parseInt(n.text().get());
            if (!v) {
                return std::nullopt;
            }
            values[key.value()] = *v;
        } else if (kind == kString) {
            values[key.value()] = std::string(n.text().get());
        } else {
            return std::nullopt;
        }
    }
    return values;
}

std::string serialize(const std::map<std::string, SettingsStore::Value>& values) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values) {
        bool isInt = std::holds_alternative<int>(value);
        pugi::xml_node n = root.append_child(isInt ? kInt : kString);
        n.append_attribute(kKey).set_value(key.c_str());
        if (isInt) {
            n.text().set(std::get<int>(value));
        } else {
            n.text().set(std::get<std::string>(value).c_str());
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return std::move(out).str();
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    load();
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        return defaultValue;
    }
    return std::get<int>(it->second);
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return defaultValue;
    }
    return std::get<std::string>(it->second);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void SettingsStore::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        return;  // the normal first start
    }
    if (auto data = FileUtils::readFile(path_)) {
        if (auto parsed = parse(*data)) {
            values_ = std::move(*parsed);
            return;
        }
    }
    // Kept aside rather than overwritten, so what it held can still be looked
    // at; through a link the damaged target goes aside and the link stays.
    FileUtils::setAside(FileUtils::resolveLinks(path_));
}

void SettingsStore::save() {
    lastWriteOk_ = FileUtils::writeFileAtomically(path_, serialize(values_));
}

}  // namespace stage
