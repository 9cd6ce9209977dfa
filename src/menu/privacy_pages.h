#pragma once

#include <string>

// The two pages the consent dialog links to, on the privacy-page host.
inline constexpr const char* kPrivacyPolicyPath = "/html/yszc/yszc_velmorareader_v10.html";
inline constexpr const char* kUserAgreementPath = "/html/yhxy/yhxy_velmorareader.html";

// The host's base address as the build set it.
std::string privacyHostBase();
// `base` and `path` joined with exactly one '/' between them; with no base,
// the path relative to the page that opens it (a site shipping the pages).
std::string privacyPageUrl(const std::string& base, const std::string& path);
