/*
 * Lets libcurl's URL parser split an address, then leaves the decision on the host to
 * isLoopbackHost().
 */
#include "platform/system/loopback_url.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

#include "platform/system/loopback_host.h"

namespace stage {

namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextFree {
    void operator()(char* p) const { curl_free(p); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    // A part that is absent gives empty text, which passes neither the scheme check nor the host
    // check.
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK) {
        return {};
    }
    std::unique_ptr<char, TextFree> text(raw);
    return text.get();
}

}  // namespace

bool isLoopbackUrl(const std::string& url) {
    std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    // With no flags set libcurl fills in no scheme, so "localhost/x" is refused.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    std::string scheme = part(parsed.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    return isLoopbackHost(part(parsed.get(), CURLUPART_HOST));
}

}  // namespace stage
