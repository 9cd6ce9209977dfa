/*
 * Tells a poem's form purely by counting: the lines are cut into clauses at punctuation, the
 * clauses must match in code points, and their number then picks the form. Rhyme and tone play no
 * part.
 */
#include "text_form.h"

#include <string_view>

namespace {

constexpr std::string_view kClauseEnds[] = {"，", "。", "！", "？", "；", "：", "、"};

// Splits at the clause punctuation; spaces and other marks stay in.
std::vector<std::string> clauses(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string current;
        for (size_t i = 0; i < line.size();) {
            bool end = false;
            for (std::string_view mark : kClauseEnds) {
                // Bytes are copied singly, yet a mark cannot match inside another character, since
                // UTF-8 lead and continuation bytes differ.
                if (line.compare(i, mark.size(), mark) == 0) {
                    end = true;
                    i += mark.size();
                    break;
                }
            }
            if (end) {
                if (!current.empty())
                    out.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is cleared before reuse.
                current.clear();
            } else {
                current += line[i++];
            }
        }
        // A line's end also closes a clause, punctuated or not.
        if (!current.empty())
            out.push_back(std::move(current));
    }
    return out;
}

}  // namespace

size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

Form shiForm(const std::vector<std::string>& lines) {
    const std::vector<std::string> cs = clauses(lines);
    // Also guarantees that front() below has an element.
    if (cs.size() < 4) {
        return kNoForm;
    }
    const size_t length = codePoints(cs.front());
    for (const std::string& c : cs) {
        if (codePoints(c) != length) {
            return kGuTi;
        }
    }
    if (length != 5 && length != 7) {
        return kGuTi;
    }
    const bool five = length == 5;
    if (cs.size() == 4)
        return five ? kWuJue : kQiJue;
    if (cs.size() == 8)
        return five ? kWuLu : kQiLu;
    // Ten equal clauses pass; six or nine fall through to kGuTi.
    if (cs.size() > 8 && cs.size() % 2 == 0)
        return kPaiLu;
    return kGuTi;
}
