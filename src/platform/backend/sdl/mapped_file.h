#pragma once

#include <cstddef>
#include <string>

namespace stage::sdl {

// A file's bytes mapped read-only into memory, for as long as this lives.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Null when the file could not be mapped.
    const void* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace stage::sdl
