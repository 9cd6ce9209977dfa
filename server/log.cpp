#include "server/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace velmora_server {

void logLine(std::string_view line) {
    static std::mutex lock;
    std::string text = "velmora-server: ";
    text.append(line);
    text += '\n';
    std::lock_guard guard(lock);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace velmora_server
