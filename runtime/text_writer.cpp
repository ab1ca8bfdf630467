/*
 * Empties a writer's fixed buffer into its stream or, without one, into its kept string, and
 * handles the runs too long for single puts.
 */
#include "runtime/text_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/allocator.h"
#include "runtime/screen.h"

namespace runtime {
namespace {

constexpr std::int64_t MAX_KEPT = MAX_SEQUENCE_LENGTH;
constexpr std::int64_t LONG_RUN = 65536;

}  // namespace

// A count may be far more than memory holds. A long run goes to the stream in large pieces of its own.
void TextWriter::fill_long(char c, std::int64_t count) {
    // Checked before anything is written, and by subtraction, so that a huge count cannot overflow
    // the sum.
    if (stream == nullptr && count > MAX_KEPT - std::ssize(kept) - static_cast<std::int64_t>(used)) {
        SpaceMessage();
    }
    if (stream != nullptr && count > LONG_RUN) {
        flush();
        static char run[LONG_RUN];
        std::memset(run, c, LONG_RUN);
        // A run of 150000 goes out as two full pieces, and the 18928 left over pass through the
        // buffer.
        for (; count > LONG_RUN; count -= LONG_RUN) screen_output(stream, {run, LONG_RUN});
    }
    while (count > 0) {
        if (used == CAPACITY) flush();
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count, CAPACITY - used));
        std::memset(buffer + used, c, piece);
        used += piece;
        count -= static_cast<std::int64_t>(piece);
    }
}

void TextWriter::flush() {
    if (used == 0) return;
    const std::string_view gathered(buffer, std::exchange(used, 0));
    if (stream != nullptr) return screen_output(stream, gathered);
    if (std::ssize(gathered) > MAX_KEPT - std::ssize(kept)) SpaceMessage();
    kept += gathered;
}

std::string_view TextWriter::text() {
    // Text that never overflowed the buffer is returned from there without a copy, so the view
    // holds only until the writer changes.
    if (kept.empty()) return {buffer, used};
    flush();
    return kept;
}

}  // namespace runtime
