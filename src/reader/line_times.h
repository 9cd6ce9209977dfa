#pragma once

#include <string>
#include <vector>

// When each poem line of a recitation begins, as the clip builder recorded it
// in "clip_lines.txt": one line per clip, its name, a tab, then the start of
// each line in seconds from the clip's start.

// The starts recorded for `clip`; empty when it is not listed, the file is
// missing, or its row is malformed (not numbers, or going backwards).
std::vector<float> recitedLineStarts(const std::string& clip);
// The same, read from the file's text.
std::vector<float> lineStartsIn(const std::string& fileText, const std::string& clip);

// The line being recited at `seconds`: the last one begun by then (of lines
// beginning together, the later), or -1 before the first and for a negative time.
int lineAt(const std::vector<float>& starts, float seconds);
