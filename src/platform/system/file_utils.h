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
    [[nodiscard]] static bool writeFile(const std::string& path, const std::string& data);
    // Writes to a temporary file in the same directory, fsyncs, renames over
    // `path`: readers see the old file or the whole new one, never a part.
    [[nodiscard]] static bool writeFileAtomically(const std::string& path, const std::string& data);
    // The same for a copy of the file at `from`, read and written piece by
    // piece, so a file of any size costs little memory. False on any failure,
    // with `to` as it was.
    [[nodiscard]] static bool copyFileAtomically(const std::string& from, const std::string& to);
    [[nodiscard]] static bool createDirectories(const std::string& path);

    // Follows symbolic links to the file they name, so a write replaces the
    // target and keeps the link. A path that is no link comes back unchanged.
    static std::string resolveLinks(const std::string& path);
    // Renames a damaged file or directory to path + ".corrupt", or, when that is
    // taken, ".corrupt.1" up to ".corrupt.<kept - 1>"; with every name taken the
    // last one is replaced, so the first damaged copies and the latest are kept.
    // Returns the name it now has; none when the rename failed.
    static std::optional<std::string> setAside(const std::string& path, int kept = 5);
    // Removes the temporary files writeFileAtomically and copyFileAtomically left in `dir` when its
    // process died mid-write ("NAME.tmp.PID.N" whose PID runs no more).
    // Returns how many it removed.
    static int removeStaleTempFiles(const std::string& dir);
    // True when a file can be created, written and synced in `dir`.
    static bool canWriteIn(const std::string& dir);

  private:
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace stage
