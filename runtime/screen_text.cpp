// The output router, and the line builder that turns text into runs of characters for the screen.
#include <algorithm>
#include <string>

#include "platform_streams.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace runtime {

int screen_col = 1;
bool wrap_around = true;

namespace {

constexpr int TAB_WIDTH = 8;

std::string expanded_string;  // counted in screen_col, but not written yet

void write_pending() {
    if (expanded_string.empty()) return;
    platform::write_line(expanded_string);
    expanded_string.clear();
}

// Adds as many copies of c as the line has room for.
void add_to_line(char c, int count) {
    count = std::min(count, col_max + 1 - screen_col);
    if (count <= 0) return;
    expanded_string.append(static_cast<std::size_t>(count), c);
    screen_col += count;
}

void end_line(char line_end) {
    write_pending();
    platform::new_line(line_end);
    platform::update_screen();
    screen_col = 1;
}

void expand_tabs(std::string_view text) {
    for (const char c : text) {
        if (c == '\0') continue;
        wrap_if_full();
        switch (c) {
        case '\t': add_to_line(' ', TAB_WIDTH - (screen_col - 1) % TAB_WIDTH); break;
        case '\n':
        case '\r': end_line(c); break;
        default: add_to_line(c, 1);
        }
    }
    if (expanded_string.empty()) return;
    write_pending();
    platform::update_screen();
}

bool is_screen(std::FILE* stream) {
    if (stream == stdout || stream == stderr) return platform::goes_to_screen(stream);
    return stream == nullptr;
}

}  // namespace

void wrap_if_full() {
    if (screen_col <= col_max || !wrap_around) return;
    write_pending();
    platform::wrap_line();
    platform::update_screen();
    screen_col = 1;
}

void screen_output(std::FILE* stream, std::string_view text) {
    if (is_screen(stream)) {
        show_console();
        expand_tabs(text);
    } else if (!platform::write_bytes(stream, text)) {
        write_failed(stream);
    } else if (stream == stdout && have_console) {
        platform::passed_screen();
    }
}

}  // namespace runtime
