// Positions in text files, whose CR-LF the C runtime reads as one '\n'.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>

#include "platform_streams.h"

namespace platform {

// The file's own position, from which the C runtime goes on reading, stays where it is.
std::int64_t position_after(std::FILE* stream, std::int64_t start, std::int64_t characters) {
    constexpr std::int64_t CHUNK_BYTES = 64 * 1024;
    std::array<char, CHUNK_BYTES> chunk;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // A device, such as the console, has no place to count from, and a read could wait for the keyboard. Its
    // position is the C runtime's.
    LARGE_INTEGER kept{};
    if (GetFileType(file) != FILE_TYPE_DISK || start < 0 || !SetFilePointerEx(file, {}, &kept, FILE_CURRENT))
        return ftello(stream);
    std::int64_t position = start;
    while (characters > 0) {
        // Enough for that many pairs, and a byte more, whose CR is looked at again with what follows it.
        const auto wanted = static_cast<DWORD>(std::min(2 * characters + 1, CHUNK_BYTES));
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD bytes = 0;
        if (!ReadFile(file, chunk.data(), wanted, &bytes, &at) || bytes == 0) break;
        const DWORD usable = bytes == wanted ? bytes - 1 : bytes;
        for (DWORD i = 0; i < usable && characters > 0; --characters) {
            const DWORD pair = chunk[i] == '\r' && i + 1 < bytes && chunk[i + 1] == '\n' ? 2 : 1;
            i += pair;
            position += pair;
        }
    }
    SetFilePointerEx(file, kept, nullptr, FILE_BEGIN);
    return position + characters;  // what could not be read, one byte each
}

}  // namespace platform
