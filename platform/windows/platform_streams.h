// The quickest way to move bytes through a stream. There is one thread, so no lock is needed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

constexpr const char* NULL_DEVICE = "NUL";

// The C runtime writes out its streams at the end of a run in the order of its table, which it fills as ours.
constexpr bool NEWEST_STREAM_WRITTEN_FIRST = false;

inline int read_byte(std::FILE* stream) { return _getc_nolock(stream); }

// A text file's CR-LF is read as one '\n'. While the C runtime holds read data in store, it takes each '\n'
// there for such a pair, and so misplaces a write after a read of lines that end in a lone LF. The position
// `characters` past `start` is found in the file itself.
constexpr bool TRANSLATES_LINE_ENDS = true;
std::int64_t position_after(std::FILE* stream, std::int64_t start, std::int64_t characters);

// Makes the next read look at the file again, which may have grown. The C runtime also marks the end in the
// file's descriptor, which only a seek forgets.
inline void forget_end_of_file(std::FILE* stream) {
    std::clearerr(stream);
    std::fseek(stream, 0, SEEK_CUR);
}

// Whether the stream took them all. If not, errno says why. The C runtime that Windows ships has no fwrite
// without the lock.
inline bool write_bytes(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace platform
