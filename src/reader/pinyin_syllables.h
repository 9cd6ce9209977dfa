#pragma once

#include <map>
#include <string>

// The syllables of a line of pinyin, 1-based: split at every space, empty
// pieces kept, with each "||" removed, so "||" stands for the empty syllable
// over a mark. The trainer's rows and the readers' lines are spelled so.
std::map<int, std::string> splitSyllables(const std::string& text);
