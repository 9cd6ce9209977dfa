/*
 * Hands whole picture files from one thread to another through a mutex-guarded multimap keyed by
 * path; a take removes the entry it returns.
 */
#include "platform/backend/sdl/picture_read_ahead.h"

#include "platform/backend/sdl/decoded_image.h"

namespace stage::sdl {

void PictureReadAhead::read(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, bytes)) {
        return;
    }
    // Locked only after the file is read, so a slow read does not hold up take.
    std::lock_guard<std::mutex> lock(mutex_);
    read_.emplace(path, std::move(bytes));
}

bool PictureReadAhead::take(const std::string& path, std::vector<unsigned char>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = read_.find(path);
    if (it == read_.end()) {
        return false;
    }
    bytes = std::move(it->second);
    read_.erase(it);
    return true;
}

}  // namespace stage::sdl
