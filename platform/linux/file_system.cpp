// Directory listings and file locks.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <ctime>

#include "runtime/platform.h"

namespace platform {
namespace {

constexpr int BASE_YEAR = 1900;

// Without a separator, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
// kept; "a/b.txt" gives "b.txt".
std::string name_ext(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// `path` is relative to the open directory.
bool describe(DirectoryEntry& entry, int directory, const char* path) {
    struct stat status {};
    // Flags of 0 follow a symbolic link, so a link to a directory is marked "d", and one whose
    // target is gone fails here.
    if (fstatat(directory, path, &status, 0) != 0) return false;
    entry.attributes = S_ISDIR(status.st_mode) ? "d" : "";
    entry.size = status.st_size;
    if (const std::tm* modified = std::localtime(&status.st_mtime)) {
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        entry.year = BASE_YEAR + modified->tm_year;
        entry.month = modified->tm_mon + 1;
        entry.day = modified->tm_mday;
        entry.hour = modified->tm_hour;
        entry.minute = modified->tm_min;
        entry.second = modified->tm_sec;
    }
    return true;
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* found = readdir(directory)) {
            entries.emplace_back().name = found->d_name;
            // The result is ignored, so an entry that cannot be examined is still listed by name.
            describe(entries.back(), dirfd(directory), found->d_name);
        }
        closedir(directory);
    } else {
        // What does not open as a directory is tried as a single file, listed under its last path
        // component.
        entries.emplace_back().name = name_ext(path);
        if (!describe(entries.back(), AT_FDCWD, path.c_str())) return std::nullopt;
    }
    return entries;
}

// flock covers the whole file, so the range is ignored. With LOCK_NB, a conflicting lock gives
// false at once instead of a wait.
bool lock(std::FILE* stream, ByteRange /*range*/, bool shared) {
    return flock(fileno(stream), (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
}

void unlock(std::FILE* stream, ByteRange /*range*/) { flock(fileno(stream), LOCK_UN); }

}  // namespace platform
