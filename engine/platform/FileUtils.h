// Finds and reads the game's resource files and writes files into the writable directory.
// The process-wide instance is set up by the host (resource root, writable directory) and by
// the application's start (search paths). Everything returned is owned by the caller.
//
// API
//   setResourceRoot(dir)              folder that holds the resources ("Resources/"); the
//                                     current directory until set
//   setSearchPaths(list), addSearchPath(p)
//                                     sub-folders of the root tried first, in order
//   fullPathForFilename(name)         name -> absolute path, or nullopt when not found.
//                                     A relative name is tried as root/searchPath/name for
//                                     each search path in order, then as root/name; the first
//                                     regular file found wins and is cached until the root or
//                                     the search paths change (or purgeCachedEntries()).
//   isFileExist(name), getStringFromFile(name), getDataFromFile(name)
//   setWritablePath(dir), getWritablePath()
//                                     the per-user folder the game may write to (set by host)
//   writeStringToFile(data, name), writeDataToFile(bytes, name)
//                                     writes writable/name atomically (temp file + rename),
//                                     creating missing sub-folders; false on failure
//   writableFilePath(name)            writable/name after the same checks, for other writers
//
// Names come from data (layouts, level lists, plists), so they are checked before use: a
// name with a ".." component, or an absolute path that lies outside both the resource root
// and the writable directory, is refused with a log line naming it. Absolute paths inside
// either folder are accepted as they stand (code often builds them from getWritablePath()).
//
// Configuration (root, search paths, writable directory) is set on the engine thread before
// loading starts; lookups may come from the texture loader thread as well.
//
// Pitfall: the cache remembers found files only; a file that appears later is found on the
// next call, but a cached file that is deleted stays cached until purgeCachedEntries().
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class FileUtils {
public:
    // The process-wide instance. Tests may create their own.
    static FileUtils& getInstance();
    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setResourceRoot(const std::string& dir);
    [[nodiscard]] const std::string& getResourceRoot() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    void setWritablePath(const std::string& dir);
    // With a trailing '/', so that getWritablePath() + "name" is a path; "" until set.
    [[nodiscard]] const std::string& getWritablePath() const { return writable_; }

    [[nodiscard]] std::optional<std::string> fullPathForFilename(std::string_view name) const;
    [[nodiscard]] bool isFileExist(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> getStringFromFile(std::string_view name) const;
    [[nodiscard]] std::optional<std::vector<uint8_t>> getDataFromFile(std::string_view name) const;

    [[nodiscard]] std::optional<std::string> writableFilePath(std::string_view name) const;
    bool writeStringToFile(std::string_view data, std::string_view name) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, std::string_view name) const;

    void purgeCachedEntries() const;

private:
    enum class Check { Relative, InsideAllowed, Refused };
    [[nodiscard]] Check checkName(std::string_view name) const;
    bool writeBytes(const char* data, size_t size, std::string_view name) const;

    std::string root_;
    std::string writable_;
    std::vector<std::string> searchPaths_;
    // Guarded: the texture loader resolves names on its own thread.
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace qv
