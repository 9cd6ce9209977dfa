/*
 * Builds the whole HTML page as one string: a fixed head, a line with the count, then a table row
 * for each record. The records' text fields go through the escaping helper before they join the
 * markup.
 */
#include "server/admin_page.h"

namespace velmora_server {

namespace {

// Goes over the input once, so the ampersand of an entity just written is not escaped again: a<b
// becomes a&lt;b. Other bytes, those of UTF-8 characters included, pass unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string adminPage(const std::vector<Record>& records, std::size_t shownAtMost) {
    std::string page =
        "<!doctype html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\">"
        "<title>Velmora feedback</title><style>"
        "body{font-family:sans-serif;margin:1em}table{border-collapse:collapse}"
        "td,th{border:1px solid #bbb;padding:.3em .5em;vertical-align:top;text-align:left}"
        "td.c{white-space:pre-wrap;max-width:40em}</style></head><body>\n"
        "<h1>Velmora feedback</h1>\n<p>";
    page += std::to_string(records.size()) + " records shown, newest first";
    // A full page counts as cut, since the count alone cannot tell whether more exist: 50 records
    // with a limit of 50 get the note, 49 do not.
    if (records.size() >= shownAtMost) {
        page += " (the newest " + std::to_string(shownAtMost) +
                "; <code>velmora-server admin export</code> gives all)";
    }
    page +=
        ".</p>\n<table><tr><th>id</th><th>received (UTC)</th><th>kind</th><th>user id</th>"
        "<th>text</th></tr>\n";
    // Walks backwards, so the caller must pass the oldest record first for the page's "newest
    // first" to hold.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        page += "<tr><td>" + std::to_string(r->id) + "</td><td>" + escaped(r->receivedAt) +
                "</td><td>" + escaped(r->kind) + "</td><td>" + escaped(r->userId) +
                "</td><td class=\"c\">" + escaped(r->comment) + "</td></tr>\n";
    }
    page += "</table>\n</body></html>\n";
    return page;
}

}  // namespace velmora_server
