#include "runtime/text_writer.h"

#include <utility>

#include "runtime/screen.h"

namespace runtime {

void TextWriter::flush() {
    if (used == 0) return;
    const std::string_view gathered(buffer, std::exchange(used, 0));
    if (stream == nullptr) {
        kept += gathered;
    } else {
        screen_output(stream, gathered);
    }
}

std::string_view TextWriter::text() {
    if (kept.empty()) return {buffer, used};
    flush();
    return kept;
}

}  // namespace runtime
