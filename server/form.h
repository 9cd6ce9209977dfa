#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora_server {

struct FormField {
    std::string name;
    std::string value;
};

// The fields of an application/x-www-form-urlencoded body, in order, decoded
// ("+" is a space, "%XX" a byte). Nothing when the body is malformed: a pair
// without "=", an empty pair, or a "%" not followed by two hex digits.
std::optional<std::vector<FormField>> parseForm(std::string_view body);

}  // namespace velmora_server
