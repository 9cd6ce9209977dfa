/*
 * Turns a list of records into CSV for spreadsheets, JSON for programs or a tab-separated listing
 * for a terminal. Each format has its own escaping helper (csvCell, jsonString, visible), which
 * the public functions apply while joining the fields in the order given. Nothing here keeps
 * state, and each result is built whole in memory.
 */
#include "server/export_rows.h"

#include <cstdio>

namespace velmora_server {

namespace {

// The guard runs before the quoting, so the added "'" lands inside the quotes: =1,2 turns into
// '=1,2 and is written as "'=1,2". An empty cell is left alone, since front() needs a character.
std::string csvCell(const std::string& text, bool guardFormula) {
    std::string cell = text;
    if (guardFormula && !cell.empty() &&
        std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) {
        cell.insert(cell.begin(), '\'');
    }
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character below 0x20.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Backslashes are doubled so that a typed \n differs from a real line break. A tab becomes \x09,
// which keeps the listing's columns intact.
std::string visible(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080 … U+009F) are 0xC2 0x80 … 0xC2 0x9F in UTF-8.
        bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                  static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (text[i] == '\n') {
            out += "\\n";
        } else if (text[i] == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F || c1) {
            // The ++i steps over the second byte of a C1 pair, so 0xC2 0x9B is shown once, as
            // \x9b.
            unsigned shown = c1 ? static_cast<unsigned char>(text[++i]) : byte;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", shown);
            out += escape;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string recordsAsCsv(const std::vector<Record>& records) {
    std::string out = "id,received_at,kind,userid,comment\r\n";
    for (const auto& r : records) {
        out += std::to_string(r.id) + "," + csvCell(r.receivedAt, false) + "," +
               csvCell(r.kind, false) + "," + csvCell(r.userId, true) + "," +
               csvCell(r.comment, true) + "\r\n";
    }
    return out;
}

std::string recordsAsJson(const std::vector<Record>& records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"id\": " + std::to_string(r.id) +
               ", \"received_at\": " + jsonString(r.receivedAt) +
               ", \"kind\": " + jsonString(r.kind) + ", \"userid\": " + jsonString(r.userId) +
               ", \"comment\": " + jsonString(r.comment) + "}";
    }
    // An empty list gives [] on one line; otherwise the closing bracket gets its own line.
    return out + (records.empty() ? "]\n" : "\n]\n");
}

std::string recordsAsListing(const std::vector<Record>& records) {
    std::string out;
    for (const auto& r : records) {
        out += std::to_string(r.id) + "\t" + r.receivedAt + "\t" + r.kind + "\t" +
               (r.userId.empty() ? "-" : visible(r.userId)) + "\t" + visible(r.comment) + "\n";
    }
    return out;
}

}  // namespace velmora_server
