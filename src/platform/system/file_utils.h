#pragma once

#include <optional>
#include <string>

namespace stage {

// Paths of the packaged resources and of the writable directory.
class FileUtils {
  public:
    FileUtils(std::string resourceRoot, std::string writablePath);

    // Always ends with a path separator. Created on demand.
    const std::string& getWritablePath() const { return writablePath_; }
    const std::string& resourceRoot() const { return resourceRoot_; }

    // Full path of a packaged resource, or empty text when it does not exist.
    // Absolute paths are returned as they are when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;

    static std::optional<std::string> readFile(const std::string& path);
    // Plain write: creates or truncates, one write. False on any failure.
    static bool writeFile(const std::string& path, const std::string& data);
    // Writes to a temporary file in the same directory, fsyncs, renames over
    // `path`: readers see the old file or the whole new one, never a part.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    static bool createDirectories(const std::string& path);

  private:
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace stage
