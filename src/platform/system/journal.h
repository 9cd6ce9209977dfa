#pragma once

#include <string>
#include <vector>

#include "platform/base/bounded_log.h"

namespace stage {

struct BridgeCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> args;  // each a JSON literal: true, 3, "text"
};

struct HttpRecord {
    std::string method;
    std::string url;
    std::string body;
};

// What the app said to the outside world: opened pages, calls into the host
// and HTTP requests. Kept for the script driver's dump, each list the most
// recent entries only once it is full.
struct Journal {
    static constexpr size_t kCapacity = 1024;
    BoundedLog<std::string, kCapacity> urls;
    BoundedLog<BridgeCall, kCapacity> bridge;
    BoundedLog<HttpRecord, kCapacity> http;
};

}  // namespace stage
