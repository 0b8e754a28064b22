/*
 * Resolves file names against a resource root and its search paths, and replaces files under a
 * writable folder through a temporary file. Reads go through fullPathForFilename, which consults
 * the cache, then checkName, then the disk; writes go through writableFilePath, which applies the
 * same name check, and end in writeBytes. The mutex covers the cache alone, so the root, search
 * paths and writable folder must be set before other threads look anything up. Failures come back
 * as nullopt or false, and most of them are logged where they are detected.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// Absolute and lexically normal, without a trailing separator ("" stays "").
std::string normalDir(const std::string& dir) {
    // Empty means "not set" to the callers, so it must not be turned into the current directory.
    if (dir.empty()) return {};
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    // If the absolute path cannot be worked out, the path is kept as given and merely normalised.
    if (ec) p = fs::path(dir);
    // Purely textual: "." and ".." are folded without touching the disk, and symbolic links are
    // not followed.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Compares whole components between slashes, so "a/../b" is caught while "a..b" and "..." pass.
bool hasDotDotComponent(std::string_view name) {
    size_t start = 0;
    // The bound is inclusive so that the component after a trailing slash, which is empty, is
    // visited too; find and substr both accept a start equal to the size.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// True when path (absolute, without "..") lies inside dir (absolute, normal).
bool isInside(const std::string& path, const std::string& dir) {
    // A folder that has not been set contains nothing.
    if (dir.empty()) return false;
    std::string p = fs::path(path).lexically_normal().string();
    // "/" already ends in the separator that the test below looks for just after dir, so it needs
    // its own case.
    if (dir == "/") return true;
    // The separator test keeps "/data/res2/a" from counting as inside "/data/res". The size test
    // means a folder is not inside itself.
    return p.size() > dir.size() && p.compare(0, dir.size(), dir) == 0 && p[dir.size()] == '/';
}

// The error_code overload makes a missing or unreachable path plain false instead of an exception.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = normalDir(dir);
    // Cached paths were built from the previous root.
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
    purgeCachedEntries();
}

void FileUtils::setWritablePath(const std::string& dir) {
    // No purge here: cached entries come from relative names, which are resolved through the root
    // and search paths, not the writable folder.
    writable_ = normalDir(dir);
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
}

void FileUtils::purgeCachedEntries() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.clear();
}

// Precondition: name is not empty, since front() is read below; both callers return early on an
// empty name. The ".." test comes before the isInside tests because those compare normalised paths
// and expect such names to be gone.
FileUtils::Check FileUtils::checkName(std::string_view name) const {
    // System calls stop at a NUL, so a name containing one would open a different path from the
    // one checked here.
    if (name.find('\0') != std::string_view::npos || hasDotDotComponent(name)) {
        logWarning("refused file path \"" + std::string(name.substr(0, name.find('\0'))) +
                   "\": \"..\" components may not leave the resource or writable folder");
        return Check::Refused;
    }
    if (name.front() != '/') return Check::Relative;
    std::string path(name);
    // writable_ carries a trailing '/', while isInside expects a folder without one.
    std::string writableDir = writable_.empty() ? std::string() : writable_.substr(0, writable_.size() - 1);
    if (isInside(path, root_) || isInside(path, writableDir)) return Check::InsideAllowed;
    logWarning("refused file path \"" + path +
               "\": absolute paths must lie inside the resource or writable folder");
    return Check::Refused;
}

std::optional<std::string> FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    std::string key(name);
    {
        // The lock is limited to this block: found() below takes the same non-recursive mutex, so
        // holding it any longer would deadlock. Two threads may therefore resolve the same name at
        // once, and each then stores its result.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = cache_.find(key);
        // A hit skips checkName and the disk. That is sound for the check because only names that
        // passed it as Relative are stored.
        if (it != cache_.end()) return it->second;
    }
    switch (checkName(name)) {
        case Check::Refused:
            return std::nullopt;
        case Check::InsideAllowed:
            // Absolute paths are not cached; the disk is asked at each call.
            if (isRegularFile(key)) return fs::path(key).lexically_normal().string();
            return std::nullopt;
        case Check::Relative:
            break;
    }
    fs::path root = root_.empty() ? fs::current_path() : fs::path(root_);
    auto found = [&](const fs::path& p) -> std::optional<std::string> {
        if (!isRegularFile(p)) return std::nullopt;
        std::string full = p.lexically_normal().string();
        std::lock_guard<std::mutex> lock(cacheMutex_);
        cache_[key] = full;
        return full;
    };
    for (const std::string& sp : searchPaths_) {
        if (auto r = found(root / sp / key)) return r;
    }
    return found(root / key);
}

bool FileUtils::isFileExist(std::string_view name) const {
    return fullPathForFilename(name).has_value();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
    std::optional<std::string> path = fullPathForFilename(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        logWarning("cannot open \"" + *path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. An empty file gives an empty vector, not nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        logWarning("cannot read \"" + *path + "\"");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    std::optional<std::vector<uint8_t>> bytes = getDataFromFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Builds the path only; it neither creates folders nor checks that the file exists.
std::optional<std::string> FileUtils::writableFilePath(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    if (writable_.empty()) {
        logError("cannot write \"" + std::string(name) + "\": no writable directory has been set");
        return std::nullopt;
    }
    switch (checkName(name)) {
        case Check::Refused:
            return std::nullopt;
        case Check::InsideAllowed:
            // InsideAllowed also covers the resource root, which may be read but not written.
            if (!isInside(std::string(name), writable_.substr(0, writable_.size() - 1))) {
                logWarning("refused file path \"" + std::string(name) +
                           "\": files are written only inside the writable folder");
                return std::nullopt;
            }
            return fs::path(name).lexically_normal().string();
        case Check::Relative:
            break;
    }
    return (fs::path(writable_) / fs::path(name)).lexically_normal().string();
}

bool FileUtils::writeStringToFile(std::string_view data, std::string_view name) const {
    return writeBytes(data.data(), data.size(), name);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, std::string_view name) const {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

bool FileUtils::writeBytes(const char* data, size_t size, std::string_view name) const {
    std::optional<std::string> target = writableFilePath(name);
    if (!target) return false;
    // Normalising keeps a trailing slash, so "saves/" and "saves/." both end up here, before any
    // folder is created.
    if (!target->empty() && target->back() == '/') {
        logWarning("cannot write \"" + *target + "\": the name is a folder");
        return false;
    }
    // Takes the error number as an argument because the close and unlink calls made during cleanup
    // may change errno. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& what, int err) {
        logError("cannot write \"" + *target + "\": " + what + ": " + std::strerror(err));
        return false;
    };
    std::error_code ec;
    fs::create_directories(fs::path(*target).parent_path(), ec);
    if (ec) return fail("cannot create its folder", ec.value());

    // The temporary file sits beside the target so that the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates writes within one, so
    // simultaneous writes to the same target do not share a temporary file; the last rename wins.
    std::string tmp = *target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file", errno);
    size_t done = 0;
    // With size 0 the loop is skipped, data is not read, and an empty file results.
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        // Interrupted by a signal before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write failed", err);
        }
        // write may accept less than asked: if 60 of 100 bytes go out, the next round sends 40
        // from offset 60.
        done += static_cast<size_t>(n);
    }
    // Data on disk before the rename, so a crash leaves the old file or the new one, never
    // a truncated one.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // close runs even after a failed fsync, so the descriptor is released, and the earlier error
    // is the one reported.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return fail("flush failed", err);
    }
    if (::rename(tmp.c_str(), target->c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("rename failed", err);
    }
    return true;
}

}  // namespace qv
