// The output router, and the line builder that turns text into runs of characters for the screen.
#include <algorithm>
#include <string>
#include <utility>

#include "platform_streams.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace runtime {

int screen_col = 1;
bool wrap_around = true;

namespace {

constexpr int TAB_WIDTH = 8;

// What a screen that reads UTF-8 shows, in one cell, for a byte that starts no character: U+FFFD.
constexpr std::string_view MARK = "\xEF\xBF\xBD";

constexpr unsigned char FIRST_FOLLOWING_BYTE = 0x80;
constexpr unsigned char LAST_FOLLOWING_BYTE = 0xBF;
constexpr int BITS_IN_FOLLOWING_BYTE = 6;

std::string expanded_string;  // counted in screen_col, but not written yet
std::string incomplete;       // the first bytes of a character, on a screen that reads UTF-8
bool last_cut_off = false;    // the last character did not fit on its line

void write_pending() {
    if (expanded_string.empty()) return;
    platform::write_line(expanded_string);
    expanded_string.clear();
}

// The bytes of the character that this byte starts, or 0 where it starts none. A character is written in as
// few bytes as it can be, and none lies beyond U+10FFFF.
std::size_t sequence_length(unsigned char first) {
    if (first >= 0xC2 && first <= 0xDF) return 2;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    if (first >= 0xF0 && first <= 0xF4) return 4;
    return 0;
}

// Whether the byte may follow the first bytes of a character. The second byte keeps out a longer form than
// the character needs, the surrogates and what lies beyond U+10FFFF.
bool may_follow(std::string_view start, unsigned char byte) {
    if (byte < FIRST_FOLLOWING_BYTE || byte > LAST_FOLLOWING_BYTE) return false;
    if (start.size() > 1) return true;
    switch (static_cast<unsigned char>(start.front())) {
    case 0xE0: return byte >= 0xA0;
    case 0xED: return byte <= 0x9F;
    case 0xF0: return byte >= 0x90;
    case 0xF4: return byte <= 0x8F;
    default: return true;
    }
}

char32_t decoded(std::string_view bytes) {
    // The first byte holds as many bits as its length leaves free.
    char32_t character = static_cast<unsigned char>(bytes.front()) & (0x7F >> bytes.size());
    for (const char byte : bytes.substr(1)) {
        character = character << BITS_IN_FOLLOWING_BYTE | (static_cast<unsigned char>(byte) & 0x3F);
    }
    return character;
}

// A character that reaches beyond the right edge goes on the next line whole, or is cut off with the rest.
void add_character(std::string_view bytes, int cells) {
    if (cells == 0) {
        if (!last_cut_off) expanded_string += bytes;
        return;
    }
    wrap_if_full();
    last_cut_off = screen_col + cells - 1 > col_max;
    if (last_cut_off) {
        if (!wrap_around || screen_col > col_max) {
            screen_col = col_max + 1;
            return;
        }
        last_cut_off = false;
        write_pending();
        platform::new_line('\n');
        screen_col = 1;
    }
    expanded_string += bytes;
    screen_col += cells;
}

void add_marks(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) add_character(MARK, 1);
}

void add_complete_character() {
    const int cells = platform::character_cells(decoded(incomplete));
    if (cells < 0 || cells > col_max) {
        add_marks(1);
    } else {
        add_character(incomplete, cells);
    }
    incomplete.clear();
}

// Takes each byte from 128 up, and any byte that ends a character too soon.
bool took_utf8(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!incomplete.empty()) {
        if (may_follow(incomplete, byte)) {
            incomplete += c;
            if (incomplete.size() == sequence_length(static_cast<unsigned char>(incomplete.front()))) {
                add_complete_character();
            }
            return true;
        }
        add_marks(std::exchange(incomplete, {}).size());
    }
    if (byte < FIRST_FOLLOWING_BYTE) return false;
    if (sequence_length(byte) == 0) {
        add_marks(1);
    } else {
        incomplete = c;
    }
    return true;
}

// Adds as many copies of c as the line has room for.
void add_to_line(char c, int count) {
    count = std::min(count, col_max + 1 - screen_col);
    last_cut_off = count <= 0;
    if (last_cut_off) return;
    expanded_string.append(static_cast<std::size_t>(count), c);
    screen_col += count;
}

void end_line(char line_end) {
    last_cut_off = false;
    write_pending();
    platform::new_line(line_end);
    platform::update_screen();
    screen_col = 1;
}

void expand_tabs(std::string_view text) {
    const bool reads_utf8 = platform::screen_reads_utf8();
    for (const char c : text) {
        if (c == '\0' || (reads_utf8 && took_utf8(c))) continue;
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

bool character_is_incomplete() { return !incomplete.empty(); }

void finish_character() {
    if (incomplete.empty()) return;
    add_marks(std::exchange(incomplete, {}).size());
    write_pending();
    platform::update_screen();
}

void forget_character() { incomplete.clear(); }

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
