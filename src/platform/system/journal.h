#pragma once

#include <string>
#include <vector>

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
// and HTTP requests. Kept for the script driver's dump.
struct Journal {
    std::vector<std::string> urls;
    std::vector<BridgeCall> bridge;
    std::vector<HttpRecord> http;
};

}  // namespace stage
