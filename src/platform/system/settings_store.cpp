#include "platform/system/settings_store.h"

#include <pugixml.hpp>

#include <algorithm>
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

using Values = std::map<std::string, SettingsStore::Value>;

// Adds one entry as we write it; false for anything else.
bool readEntry(pugi::xml_node n, Values& values) {
    pugi::xml_attribute key = n.attribute(kKey);
    if (!key) {
        return false;
    }
    std::string_view kind(n.name());
    if (kind == kInt) {
        auto v = parseInt(n.text().get());
        if (!v) {
            return false;
        }
        values[key.value()] = *v;
        return true;
    }
    if (kind == kString) {
        values[key.value()] = std::string(n.text().get());
        return true;
    }
    return false;
}

// The entry of kind `kind` starting at `at`, through its end tag; empty when
// it is cut short. Values are escaped, so the first '<' after the start tag
// must begin the end tag.
std::string_view wholeEntryAt(std::string_view data, size_t at, std::string_view kind) {
    const std::string open = "<" + std::string(kind) + " ";
    if (data.compare(at, open.size(), open) != 0) {
        return {};
    }
    size_t tagEnd = data.find('>', at);
    if (tagEnd == std::string_view::npos) {
        return {};
    }
    if (data[tagEnd - 1] == '/') {
        return data.substr(at, tagEnd + 1 - at);
    }
    const std::string close = "</" + std::string(kind) + ">";
    size_t textEnd = data.find('<', tagEnd);
    if (textEnd == std::string_view::npos || data.compare(textEnd, close.size(), close) != 0) {
        return {};
    }
    return data.substr(at, textEnd + close.size() - at);
}

// A file that no longer parses as a whole (cut short, bytes garbled): each
// entry that is still whole is parsed on its own, so the damage costs only the
// entries it touches.
void salvageEntries(std::string_view data, Values& values) {
    size_t root = data.find(std::string("<") + kRoot);
    if (root == std::string_view::npos) {
        return;
    }
    for (size_t at = data.find('<', root + 1); at != std::string_view::npos;
         at = data.find('<', at + 1)) {
        for (const char* kind : {kInt, kString}) {
            std::string_view entry = wholeEntryAt(data, at, kind);
            pugi::xml_document one;
            if (!entry.empty() &&
                one.load_buffer(entry.data(), entry.size(), kParseOptions, pugi::encoding_utf8)) {
                readEntry(one.document_element(), values);
            }
        }
    }
}

struct Parsed {
    Values values;
    bool damaged = false;
};

// The file is only ever written by us; anything unexpected means damage.
Parsed parse(const std::string& data) {
    Parsed out;
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_utf8)) {
        out.damaged = true;
        salvageEntries(data, out.values);
        return out;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != kRoot) {
        out.damaged = true;  // not a settings file at all: nothing in it is ours
        return out;
    }
    for (pugi::xml_node n : root.children()) {
        if (n.type() == pugi::node_element && !readEntry(n, out.values)) {
            out.damaged = true;
        }
    }
    return out;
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

SettingsStore::SettingsStore(std::string path, std::ostream& log)
    : path_(std::move(path)), log_(log) {
    load();
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        return defaultValue;
    }
    return std::get<int>(it->second);
}

int SettingsStore::getIntegerInRange(const std::string& key, int defaultValue, int lo,
                                     int hi) const {
    return std::clamp(getIntegerForKey(key, defaultValue), lo, std::max(lo, hi));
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
    auto data = FileUtils::readFile(path_);
    Parsed parsed = data ? parse(*data) : Parsed{{}, true};
    values_ = std::move(parsed.values);
    if (!parsed.damaged) {
        return;
    }
    // Kept aside rather than overwritten, so what it held can still be looked
    // at; through a link the damaged target goes aside and the link stays.
    std::optional<std::string> aside = FileUtils::setAside(FileUtils::resolveLinks(path_));
    log_ << "velmora: the settings file '" << path_ << "' is damaged and "
         << (aside ? "kept as '" + *aside + "'" : std::string("could not be set aside")) << "; "
         << values_.size() << " of its values could still be read\n";
    // What was saved stays saved even if this run writes nothing; without the
    // file set aside, writing would overwrite the only copy of the damage.
    if (aside && !values_.empty()) {
        save();
    }
}

void SettingsStore::save() {
    lastWriteOk_ = FileUtils::writeFileAtomically(path_, serialize(values_));
    if (!lastWriteOk_ && !writeFailureTold_) {
        writeFailureTold_ = true;
        const std::string target = FileUtils::resolveLinks(path_);
        log_ << "velmora: cannot write the settings file '" << path_ << "'"
             << (target != path_ ? " (a link to '" + target + "')" : std::string())
             << "; this run's changes will not be kept\n";
    }
}

}  // namespace stage
