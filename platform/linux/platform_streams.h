// The quickest way to move bytes through a stream. There is one thread, so no lock is needed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

constexpr const char* NULL_DEVICE = "/dev/null";

// The C library writes out its streams at the end of a run the newest first, and then the standard ones.
constexpr bool NEWEST_STREAM_WRITTEN_FIRST = true;

inline int read_byte(std::FILE* stream) { return getc_unlocked(stream); }

// A text file is read as it is stored, so its position counts the characters read.
constexpr bool TRANSLATES_LINE_ENDS = false;
inline std::int64_t position_after(std::FILE* /*stream*/, std::int64_t start, std::int64_t characters) {
    return start + characters;
}

// Makes the next read look at the file again, which may have grown.
inline void forget_end_of_file(std::FILE* stream) { std::clearerr(stream); }

// Whether the stream took them all. If not, errno says why.
inline bool write_bytes(std::FILE* stream, std::string_view bytes) {
    if (bytes.size() == 1) return putc_unlocked(bytes.front(), stream) != EOF;
    return fwrite_unlocked(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace platform
