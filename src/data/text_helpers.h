#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

// Number and text helpers shared by the screens. Texts are UTF-8 bytes;
// lengths and positions are in bytes.

// Decimal, with a leading '-' for negative numbers.
std::string int2str(const int& value);
std::string changeIntToString(int value);

// Reads a decimal integer from the start as `stream >> int` does: white space
// skipped, optional sign, digits up to the first non-digit. No number gives 0;
// a number out of range gives INT_MAX or INT_MIN.
int str2int(const std::string& text);

// Replaces every occurrence of `find`, left to right; an inserted replacement
// is never searched again. An empty `find` changes nothing.
void string_replace(std::string& text, const std::string& find, const std::string& replacement);

// Appends the pieces between separator bytes to `out`: n separators give
// n + 1 pieces, empty ones included.
void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);

class DateUtils {
  public:
    // Whole seconds since 1970 (seconds, despite the name), from the platform's wall clock.
    static double getMillSecond();
};

// printf into a fixed buffer, truncated to fit, never past its end; returns
// the text that is in the buffer.
template <size_t N, class... A>
std::string formatInto(char (&buf)[N], const char* fmt, A... args) {
    static_assert(N > 0, "the buffer needs room for the terminating zero");
    static_assert((!std::is_class_v<A> && ...), "pass texts as const char*, not objects");
    int n = std::snprintf(buf, N, fmt, args...);
    if (n < 0) {
        buf[0] = '\0';
        return {};
    }
    return std::string(buf, static_cast<size_t>(n) < N ? static_cast<size_t>(n) : N - 1);
}
