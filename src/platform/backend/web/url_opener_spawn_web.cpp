#include "platform/system/url_opener.h"

namespace stage {

// The browser starts no programs: its host opens pages as tabs instead.
pid_t UrlOpener::spawn(const std::string&, const std::vector<std::string>&) {
    return -1;
}

}  // namespace stage
