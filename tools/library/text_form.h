#pragma once

#include <string>
#include <vector>

#include "library_text.h"

// The form a 诗 shows by its clauses: four or eight of five or seven
// characters make a 绝句 or 律诗, more of one length in pairs a 排律, anything
// else of four or more clauses 古体; fewer (a fragment) cannot be told.
Form shiForm(const std::vector<std::string>& lines);

// Code points of a UTF-8 text (invalid bytes count as one each).
size_t codePoints(const std::string& text);
