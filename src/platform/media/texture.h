#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace stage {

// A picture in the cache. An empty texture (a missing file) has size 0 and draws nothing.
class Texture {
  public:
    Texture(std::string path, ImageData data) : path_(std::move(path)), data_(std::move(data)) {}
    const std::string& path() const { return path_; }
    int width() const { return data_.width; }
    int height() const { return data_.height; }
    Size size() const { return Size(float(data_.width), float(data_.height)); }
    bool empty() const { return !data_.ok(); }
    const ImageData& data() const { return data_; }
    // Backend's drawable form, made lazily on the main thread.
    std::shared_ptr<void>& backendHandle() { return handle_; }

  private:
    std::string path_;
    ImageData data_;
    std::shared_ptr<void> handle_;
};

}  // namespace stage
