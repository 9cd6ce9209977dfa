/*
 * Turns the XML text of a property list into a key-to-string map and answers lookups from it.
 * Loading from a file reads the whole file and passes its text to the same parser. The map is
 * emptied before parsing and filled only when the whole dict was accepted, so a failed load leaves
 * it empty, not half filled or stale.
 */
#include "platform/system/text_store.h"

#include <pugixml.hpp>

#include <optional>
#include <string_view>

#include "platform/system/file_utils.h"

namespace stage {

namespace {

// A value may be white space only, so those texts must be kept.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// Plain text and CDATA sections together, as one value.
std::string textOf(pugi::xml_node element) {
    std::string out;
    for (pugi::xml_node c : element.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
        }
    }
    return out;
}

// Walks the elements as alternating keys and values, with pendingKey holding the key whose value
// comes next. Key a, string x, key b, integer 1 gives just a = x; an element before its key, two
// keys in a row or a key at the end rejects the dict.
std::optional<std::map<std::string, std::string>> parseDict(pugi::xml_node dict) {
    std::map<std::string, std::string> values;
    std::optional<std::string> pendingKey;
    for (pugi::xml_node n : dict.children()) {
        if (n.type() != pugi::node_element) {
            continue;
        }
        std::string_view name(n.name());
        if (!pendingKey) {
            if (name != "key") {
                return std::nullopt;
            }
            pendingKey = textOf(n);
            continue;
        }
        if (name == "key") {
            return std::nullopt;  // a key without a value
        }
        if (name == "string") {
            // For a key given twice, the later string wins.
            values[*pendingKey] = textOf(n);
        }
        // Cleared for values of other kinds too, so the next element is again expected to be a
        // key.
        pendingKey.reset();
    }
    if (pendingKey) {
        return std::nullopt;
    }
    return values;
}

}  // namespace

bool TextStore::loadFromXml(const std::string& xml) {
    values_.clear();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), kParseOptions)) {
        return false;
    }
    pugi::xml_node plist = doc.document_element();
    if (std::string_view(plist.name()) != "plist") {
        return false;
    }
    pugi::xml_node dict =
        plist.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (std::string_view(dict.name()) != "dict") {
        return false;
    }
    auto parsed = parseDict(dict);
    if (!parsed) {
        return false;
    }
    values_ = std::move(*parsed);
    return true;
}

bool TextStore::loadFromFile(const std::string& path) {
    auto data = FileUtils::readFile(path);
    if (!data) {
        values_.clear();
        return false;
    }
    return loadFromXml(*data);
}

// The reference points into the map or to a shared empty string; a found text must be copied if it
// is to outlive the next load.
const std::string& TextStore::valueForKey(const std::string& key) const {
    static const std::string kEmpty;
    auto it = values_.find(key);
    return it == values_.end() ? kEmpty : it->second;
}

}  // namespace stage
