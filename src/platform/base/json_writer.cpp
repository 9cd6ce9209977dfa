/*
 * Builds JSON text by appending to one string, with two flags in place of a stack of open
 * containers. Scalars funnel through raw(), while keys and opening brackets call separate()
 * themselves, so a comma is decided just before an item is written. Nesting is not checked: the
 * caller must pair each begin with its end and give each key one value.
 */
#include "platform/base/json_writer.h"

#include <cmath>
#include <cstdio>

namespace stage {

// For {"a":1,"b":2}: key a finds both flags clear; the 1 uses up afterKey_, so no comma follows
// the colon, and then sets needComma_; key b therefore gets its comma.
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
    // A closed container is itself a finished item of its parent, so the next sibling needs a
    // comma. This is why no record of the outer level is kept.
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

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (RFC 3629: no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0 when there is none.
size_t wellFormedAt(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return i + k < s.size() ? (unsigned char)s[i + k] : 0u; };
    // Past the end byte() is 0, which no continuation range holds.
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        unsigned b = byte(k);
        return b >= lo && b <= hi;
    };
    unsigned c = byte(0);
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        // The narrowed second byte refuses E0 80 80 (overlong) and ED A0 80 (a surrogate), though
        // their bytes look like a lead and two continuations.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string JsonWriter::quote(std::string_view s) {
    std::string q = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x80) {
            // Stored texts may hold any bytes; the dump must stay readable JSON.
            size_t n = wellFormedAt(s, i);
            // Only the one byte is replaced, so a cut-off E2 82 gives two U+FFFD, one for each
            // byte.
            if (n == 0) {
                q += "\xEF\xBF\xBD";  // U+FFFD
            } else {
                q.append(s.substr(i, n));
                // The loop's own ++i supplies the last step past the sequence.
                i += n - 1;
            }
            continue;
        }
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
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(d)) {
        return null();
    }
    char buf[32];
    if (std::fabs(d) >= 1e15) {
        // No fraction left to round at this size (and d * 1e6 could overflow).
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return raw(buf);
    }
    // Round away float noise from summed frame steps (0.1 + 0.025 + ...).
    double r = std::round(d * 1e6) / 1e6;
    if (r == 0) {
        // A tiny negative such as -0.0000001 rounds to negative zero, which compares equal to 0
        // and is replaced here by the positive one.
        r = 0;  // no "-0"
    }
    std::snprintf(buf, sizeof buf, "%.6f", r);
    std::string s(buf);
    // 0.125000 is cut to 0.125. The point stops the loop, so 100.000000 becomes "100." and then
    // 100, keeping its whole-number zeros.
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
