/*
 * Splits a URL-encoded body into pairs and decodes them, all or nothing: one bad pair discards the
 * whole result. The cuts at "&" and "=" come before the decoding, so an encoded %26 or %3D stays
 * part of its field.
 */
#include "server/form.h"

namespace velmora_server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> decode(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // "%4" has size 2, and 0 + 2 >= 2 refuses it; "%41" has size 3 and gives 4 * 16 + 1 =
            // 65, "A".
            if (i + 2 >= encoded.size()) {
                return std::nullopt;
            }
            int high = hexValue(encoded[i + 1]);
            int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<FormField>> parseForm(std::string_view body) {
    std::vector<FormField> fields;
    if (body.empty()) {
        return fields;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = body.find('&', start);
        std::string_view pair = body.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only the first "=" separates: "a=b=c" has the value "b=c".
        std::size_t equals = pair.find('=');
        if (pair.empty() || equals == std::string_view::npos) {
            return std::nullopt;
        }
        auto name = decode(pair.substr(0, equals));
        auto value = decode(pair.substr(equals + 1));
        if (!name || !value) {
            return std::nullopt;
        }
        fields.push_back({std::move(*name), std::move(*value)});
        if (end == std::string_view::npos) {
            break;
        }
        // After a trailing "&" this equals the body's size, which substr accepts; the empty pair
        // is then refused.
        start = end + 1;
    }
    return fields;
}

}  // namespace velmora_server
