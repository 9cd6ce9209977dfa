// The browser's URL parser reads the address, so the page and this check
// agree on what host a URL names.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/system/loopback_host.h"
#include "platform/system/loopback_url.h"

namespace stage {

namespace {

// clang-format off
// The host part of an http or https URL (IPv6 in brackets), or null. Freed by the caller.
EM_JS(char*, webUrlHost, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        if (u.protocol !== "http:" && u.protocol !== "https:") return 0;
        return allocateUTF8(u.hostname);
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool isLoopbackUrl(const std::string& url) {
    std::unique_ptr<char, decltype(&std::free)> host(webUrlHost(url.c_str()), &std::free);
    return host && isLoopbackHost(host.get());
}

}  // namespace stage
