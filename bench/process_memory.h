#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// This process's memory as /proc tells it, in MB.
namespace process_memory {

// A field of /proc/self/status such as "VmRSS:" or "VmHWM:" (the peak).
inline double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            return double(std::atol(line.c_str() + std::strlen(field))) / 1024;
        }
    }
    return 0;
}
inline double residentMb() {
    return statusMb("VmRSS:");
}
inline double peakMb() {
    return statusMb("VmHWM:");
}
// The peak starts again from the present.
inline void restartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace process_memory
