#pragma once

#include <string>

// Text shaping shared by the two poem readers and their search lists.

// A title of more than 24 bytes, cut at the last character boundary at or
// before byte 24, then "..". Shorter titles are returned whole.
std::string shortenListTitle(const std::string& title);

// Reader title font size by the title's byte length: 90, 70, 50 or 40.
float readerTitleFontSize(const std::string& title);
// Titles this long wrap in a text box.
bool readerTitleWraps(const std::string& title);

// "mm:ss / mm:ss"; seconds truncated, hours dropped.
std::string timeLine(float current, float total);
