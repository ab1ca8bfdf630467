// Text that is made in many small pieces gathers here, so that a stream or the screen gets it in few large
// ones, and a short result is built without allocating.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace runtime {

class TextWriter {
public:
    // Without a stream, the writer keeps all of its text.
    explicit TextWriter(std::FILE* stream = nullptr) : stream(stream) {}
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void put(char c) {
        if (used == CAPACITY) flush();
        buffer[used++] = c;
    }

    void put(std::string_view piece) {
        for (const char c : piece) put(c);
    }

    void fill(char c, std::int64_t count) {
        if (count > static_cast<std::int64_t>(CAPACITY)) return fill_long(c, count);
        for (; count > 0; --count) put(c);
    }

    // Passes on what has gathered. The writer's owner does so at the end, and before any fatal error.
    // A writer that keeps its text holds no more than a sequence can, and runs out of memory beyond that.
    void flush();

    // The whole text of a writer that has no stream.
    std::string_view text();

private:
    static constexpr std::size_t CAPACITY = 2048;

    void fill_long(char c, std::int64_t count);

    std::FILE* stream;
    std::string kept;
    std::size_t used = 0;
    char buffer[CAPACITY];
};

}  // namespace runtime
