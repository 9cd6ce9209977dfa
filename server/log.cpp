#include "server/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace velmora_server {

void logLine(std::string_view line) {
    static std::mutex lock;
    std::string text = "velmora-server: ";
    // One line whatever a library's message holds (PostgreSQL's span several).
    for (char c : line.substr(0, 2000)) {
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    text += '\n';
    std::lock_guard guard(lock);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace velmora_server
