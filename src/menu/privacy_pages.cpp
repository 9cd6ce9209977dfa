/*
 * Forms the address of a privacy page from the host base set by the build and a path.
 */
#include "menu/privacy_pages.h"

std::string privacyHostBase() {
    return VELMORA_PRIVACY_BASE_URL;
}

std::string privacyPageUrl(const std::string& base, const std::string& path) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') {
        b.pop_back();
    }
    // "a//" and "/b" give "a/b"; an empty base leaves "b".
    size_t start = path.find_first_not_of('/');
    std::string rest = start == std::string::npos ? std::string() : path.substr(start);
    return b.empty() ? rest : b + "/" + rest;
}
