#pragma once

#include <string>

namespace stage {
class TextStore;
}

// The quiz poems as "strings.plist" holds them: per poem a title, an author
// and four lines, each stored as a piece count and one key per piece.
namespace quiz_poem {

constexpr int kLineCount = 4;

// Characters per line ("game401_c_%d_num"); a missing or negative count is 0.
int lineLength(const stage::TextStore& texts, int poem);
// The character at line 1..4, position 1..N ("game401_c%d_%d_%d").
std::string piece(const stage::TextStore& texts, int line, int poem, int position);
// A whole line, its pieces joined.
std::string line(const stage::TextStore& texts, int line, int poem);
// The title and the author's name, their pieces joined; empty when the count is missing.
std::string title(const stage::TextStore& texts, int poem);
std::string author(const stage::TextStore& texts, int poem);

// The next and previous poem of `count`, wrapping at `count` and 1.
int nextPoem(int poem, int count);
int prevPoem(int poem, int count);

}  // namespace quiz_poem
