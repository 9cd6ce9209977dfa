/*
 * Looks up resource files and reads, writes, copies and cleans up files through POSIX calls and
 * std::filesystem. The atomic write and the atomic copy both go through replaceAtomically(), which
 * fills a uniquely named temporary file beside the target and renames it into place; they differ
 * only in the function that fills it. The process id in that temporary name is what later lets
 * removeStaleTempFiles() tell a dead writer's leftovers from a file still being written. Failures
 * come back as false or an empty optional.
 */
#include "platform/system/file_utils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace stage {

namespace {

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: with 10 left and 4 taken, `p` moves on by 4 and
        // the loop goes round again for the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same piece is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// directory in each case.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// The rename is only durable once the directory entry is on disk too.
bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Some file systems cannot sync a directory; the data itself is safe there.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

constexpr const char* kTempMark = ".tmp.";

std::string uniqueTempName(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    // For "/d/save.json" in process 812 the first name is "/d/save.json.tmp.812.1". The process id
    // keeps programs apart, the atomic counter keeps threads and repeated writes apart.
    // writerOfTempName() reads this format back, so the two must change together.
    return path + kTempMark + std::to_string(::getpid()) + "." + std::to_string(++counter);
}

bool allDigits(const std::string& s) {
    // At most 18 digits fit in a long long, so the std::stoll in writerOfTempName() cannot throw.
    return !s.empty() && s.size() < 19 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The process id in a name made by uniqueTempName, or 0 for any other name.
pid_t writerOfTempName(const std::string& name) {
    // The last mark is the one uniqueTempName() added, even when the target's own name contains
    // ".tmp." too. A mark at 0 has no target name before it and is not taken.
    size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) {
        return 0;
    }
    std::string tail = name.substr(mark + std::string(kTempMark).size());
    size_t dot = tail.find('.');
    if (dot == std::string::npos || !allDigits(tail.substr(0, dot)) ||
        !allDigits(tail.substr(dot + 1))) {
        return 0;
    }
    long long pid = std::stoll(tail.substr(0, dot));
    return pid > 0 && pid <= INT32_MAX ? pid_t(pid) : 0;
}

bool processRuns(pid_t pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it does
    // but belongs to another user, so its files must stay.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

FileUtils::FileUtils(std::string resourceRoot, std::string writablePath)
    : resourceRoot_(std::move(resourceRoot)),
      writablePath_(withTrailingSlash(std::move(writablePath))) {
    // The platform tells once whether the folder takes writes.
    (void)createDirectories(writablePath_);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return isFileExist(name) ? name : std::string{};
    }
    std::string full = withTrailingSlash(resourceRoot_) + name;
    return isFileExist(full) ? full : std::string{};
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st {};
    // stat follows links, so a link to a regular file counts; a directory does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file inserts nothing, which sets the fail bit on `out` and not on `in`, so it comes
    // back as empty text and not as nullopt.
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data);
    // close can report a write error that came late, so its result counts. It stands first in the
    // condition so that the descriptor is closed even after a failed write.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

namespace {

// Fills a temporary file beside `given`'s target, fsyncs it, renames it over
// the target: readers see the old file or the whole new one, never a part.
bool replaceAtomically(const std::string& given, const std::function<bool(int fd)>& fill) {
    // Without this the rename would replace a symbolic link instead of the file it names. The
    // temporary file then lies in the real target's directory, as rename cannot cross file
    // systems.
    const std::string path = FileUtils::resolveLinks(given);
    const std::string temp = uniqueTempName(path);
    // O_EXCL refuses a name that is already there, so no other file is overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // The data has to be on disk before the rename; otherwise a crash could leave the target's
    // name on a file that is still incomplete.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return syncDirectory(directoryOf(path));
}

// Everything `from` holds, in pieces, so a file of any size costs one buffer.
bool copyAll(int from, int to) {
    std::vector<char> buffer(size_t(1) << 18);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // 0 is the end of the file and means success; a negative count is a read error.
            return n == 0;
        }
        if (!writeAll(to, std::string_view(buffer.data(), size_t(n)))) {
            return false;
        }
    }
}

}  // namespace

bool FileUtils::writeFileAtomically(const std::string& given, const std::string& data) {
    return replaceAtomically(given, [&data](int fd) { return writeAll(fd, data); });
}

bool FileUtils::copyFileAtomically(const std::string& from, const std::string& to) {
    // Opened before the temporary file is made, so a missing source touches nothing beside the
    // target.
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    bool ok = replaceAtomically(to, [source](int fd) { return copyAll(source, fd); });
    ::close(source);
    return ok;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false when the directory was there already, so the answer
    // comes from looking at the path afterwards.
    return std::filesystem::is_directory(path, ec);
}

std::string FileUtils::resolveLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    std::error_code ec;
    // A loop of links ends here and the write then fails on the link itself.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            break;
        }
        // A relative target counts from the link's own directory: "/a/cur" pointing to "v2/f"
        // becomes "/a/v2/f".
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

std::optional<std::string> FileUtils::setAside(const std::string& path, int kept) {
    std::string aside = path + ".corrupt";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as a taken name. With `kept`
    // at 5 the names run from ".corrupt" through ".corrupt.4"; with 1 only ".corrupt" is used.
    for (int n = 1; n < kept && std::filesystem::symlink_status(aside, ec).type() !=
                                    std::filesystem::file_type::not_found;
         ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    std::filesystem::remove_all(aside, ec);  // every name taken: the latest replaces the last
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        return std::nullopt;
    }
    return aside;
}

int FileUtils::removeStaleTempFiles(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // increment(ec) resets `ec`, so one file that cannot be removed does not end the walk.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        pid_t writer = writerOfTempName(it->path().filename().string());
        if (writer != 0 && it->is_regular_file(ec) && !processRuns(writer) &&
            fs::remove(it->path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

bool FileUtils::canWriteIn(const std::string& dir) {
    // A few blocks, so a full disk shows even where an empty file still fits.
    const std::string probe(16384, '\0');
    // Going through the atomic write tries creating, filling, syncing and renaming, the same steps
    // a real save needs.
    const std::string name = withTrailingSlash(dir) + ".write-check";
    bool ok = writeFileAtomically(name, probe);
    ::unlink(name.c_str());
    return ok;
}

}  // namespace stage
