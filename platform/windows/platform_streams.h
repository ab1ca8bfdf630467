// The quickest way to move bytes through a stream. There is one thread, so no lock is needed.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

constexpr const char* NULL_DEVICE = "NUL";

inline int read_byte(std::FILE* stream) { return _getc_nolock(stream); }

// The C runtime that Windows ships has no fwrite without the lock.
inline void write_bytes(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace platform
