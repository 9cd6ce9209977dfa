#include "platform/base/json_writer.h"

#include <cmath>
#include <cstdio>

namespace stage {

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) {
        out_ += ',';
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    separate();
    out_ += quote(k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

std::string JsonWriter::quote(std::string_view s) {
    std::string q = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                q += "\\\"";
                break;
            case '\\':
                q += "\\\\";
                break;
            case '\n':
                q += "\\n";
                break;
            case '\r':
                q += "\\r";
                break;
            case '\t':
                q += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    q += buf;
                } else {
                    q += char(c);
                }
        }
    }
    q += '"';
    return q;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    return raw(quote(s));
}

JsonWriter& JsonWriter::value(double d) {
    if (!std::isfinite(d)) {
        return null();
    }
    // Round away float noise from summed frame steps (0.1 + 0.025 + ...).
    double r = std::round(d * 1e6) / 1e6;
    if (r == 0) {
        r = 0;  // no "-0"
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", r);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return raw(s);
}

JsonWriter& JsonWriter::value(int i) {
    return raw(std::to_string(i));
}

JsonWriter& JsonWriter::value(bool b) {
    return raw(b ? "true" : "false");
}

JsonWriter& JsonWriter::null() {
    return raw("null");
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    needComma_ = true;
    return *this;
}

}  // namespace stage
