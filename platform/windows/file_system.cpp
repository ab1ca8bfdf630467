// Directory listings and file locks.
#include <io.h>
#include <windows.h>

#include <bit>
#include <utility>

#include "runtime/platform.h"

namespace platform {
namespace {

constexpr DWORD VOLUME_LABEL = 0x08;
constexpr std::pair<DWORD, char> ATTRIBUTE_LETTERS[] = {
    {FILE_ATTRIBUTE_READONLY, 'r'},  {FILE_ATTRIBUTE_HIDDEN, 'h'},
    {FILE_ATTRIBUTE_SYSTEM, 's'},    {VOLUME_LABEL, 'v'},
    {FILE_ATTRIBUTE_DIRECTORY, 'd'}, {FILE_ATTRIBUTE_ARCHIVE, 'a'},
};

constexpr int DOS_BASE_YEAR = 1980;

struct DosDate {
    WORD day : 5, month : 4, years : 7;
};

struct DosTime {
    WORD second_pairs : 5, minute : 6, hour : 5;
};

// The backslash of a root such as C:\ stays.
std::string trimmed(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    if (name.ends_with("*.")) name.pop_back();
    return name.ends_with(':') ? path : name;
}

// A directory stands for everything in it.
std::string search_pattern(std::string name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (name.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return name;
    }
    if (SLASH_CHARS.find(name.back()) == std::string_view::npos) name += SLASH;
    return name + '*';
}

void set_time(DirectoryEntry& entry, const FILETIME& modified) {
    FILETIME local{};
    WORD date_bits = 0;
    WORD time_bits = 0;
    FileTimeToLocalFileTime(&modified, &local);
    FileTimeToDosDateTime(&local, &date_bits, &time_bits);
    const auto date = std::bit_cast<DosDate>(date_bits);
    const auto time = std::bit_cast<DosTime>(time_bits);
    entry.year = DOS_BASE_YEAR + date.years;
    entry.month = date.month;
    entry.day = date.day;
    entry.hour = time.hour;
    entry.minute = time.minute;
    entry.second = 2 * time.second_pairs;
}

DirectoryEntry entry_of(const WIN32_FIND_DATAA& found) {
    DirectoryEntry entry;
    entry.name = found.cFileName;
    for (const auto& [bit, letter] : ATTRIBUTE_LETTERS) {
        if (found.dwFileAttributes & bit) entry.attributes += letter;
    }
    entry.size = ULARGE_INTEGER{{found.nFileSizeLow, found.nFileSizeHigh}}.QuadPart;
    set_time(entry, found.ftLastWriteTime);
    return entry;
}

// `operation` is LockFile or UnlockFile.
bool apply(decltype(&LockFile) operation, std::FILE* stream, ByteRange range) {
    ULARGE_INTEGER count{};
    count.QuadPart = std::uint64_t{range.last} - range.first + 1;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return operation(file, range.first, 0, count.LowPart, count.HighPart);
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& path) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(search_pattern(trimmed(path)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    do {
        entries.push_back(entry_of(found));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

bool lock(std::FILE* stream, ByteRange range, bool /*shared*/) { return apply(LockFile, stream, range); }

void unlock(std::FILE* stream, ByteRange range) { apply(UnlockFile, stream, range); }

}  // namespace platform
