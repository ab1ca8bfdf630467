// Drawing on the curses screen, which counts from 0. Curses wraps by itself: a character in the last column
// takes the cursor to the next line, except in the bottom right corner, where it stays.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "curses_screen.h"
#include "runtime/allocator.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace platform {
namespace {

constexpr int BASIC_COLORS = 8;
constexpr int BRIGHT = 8;

int current_fg_color = COLOR_WHITE;
int current_bg_color = COLOR_BLACK;
bool foreign_bytes_marked = false;

short color_pair(int foreground, int background) {
    return static_cast<short>(foreground * BASIC_COLORS + background);
}

void use_current_colors() { wcolor_set(stdscr, color_pair(current_fg_color, current_bg_color), nullptr); }

// The user may have made the terminal smaller than the program knows it.
void next_line(ScreenPlace cursor) { runtime::line_feed(cursor.line, std::min(LINES, runtime::line_max)); }

bool is_on_screen(ScreenPlace place) {
    return place.line >= 1 && place.line <= LINES && place.column >= 1 && place.column <= COLS;
}

// The first of the settings that choose the character set, taken as the C library takes them.
bool terminal_reads_utf8() {
    for (const char* setting : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(setting);
        if (value == nullptr || *value == '\0') continue;
        std::string name;
        for (const char* c = value; *c != '\0'; ++c) {
            if (*c != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        return name.find("utf8") != std::string::npos;
    }
    return false;
}

// The mark is the diamond of the terminal's line-drawing characters, which curses sends in plain ASCII.
chtype cell_of(char c) {
    static const bool terminal_joins_bytes = terminal_reads_utf8();
    const auto byte = static_cast<unsigned char>(c);
    return byte > SCHAR_MAX && foreign_bytes_marked && terminal_joins_bytes ? ACS_DIAMOND : byte;
}

}  // namespace

void start_colors() {
    if (!has_colors()) return;
    start_color();
    for (short foreground = 0; foreground < BASIC_COLORS; ++foreground) {
        for (short background = 0; background < BASIC_COLORS; ++background) {
            // Pair 0 is the terminal's own.
            if (const short pair = color_pair(foreground, background))
                init_pair(pair, foreground, background);
        }
    }
}

// Bold makes a second, bright set of colours.
ScreenConfig terminal_config() {
    const ScreenPlace size = terminal_size();
    return {.rows = size.line, .columns = size.column, .colors = 2 * COLORS, .color_monitor = has_colors()};
}

void update_screen() {
    claim_screen();
    wrefresh(stdscr);
}

ScreenPlace cursor_place() { return {getcury(stdscr) + 1, getcurx(stdscr) + 1}; }

void move_cursor(ScreenPlace place) { wmove(stdscr, place.line - 1, place.column - 1); }

void write_line(std::string_view text) {
    bool corner_filled = false;
    for (const char c : text) {
        // Curses spells a control character in two cells, so a run can be longer than it was counted.
        if (corner_filled && runtime::wrap_around) wrap_line();
        corner_filled = waddch(stdscr, cell_of(c)) == ERR;
    }
}

void wrap_line() {
    const ScreenPlace place = cursor_place();
    if (place.line == LINES && place.column == COLS) next_line(place);
}

void new_line(char line_end) {
    const ScreenPlace place = cursor_place();
    const bool has_wrapped = place.column == 1 && runtime::screen_col >= runtime::col_max;
    if (line_end == '\r') {
        move_cursor({has_wrapped && place.line > 1 ? place.line - 1 : place.line, 1});
    } else if (!has_wrapped) {
        next_line(place);
    }
}

void blank_lines(int top, int bottom) {
    const ScreenPlace cursor = cursor_place();
    for (int line = top; line <= bottom; ++line) mvwhline(stdscr, line - 1, 0, ' ', COLS);
    move_cursor(cursor);
}

void scroll_lines(int top, int bottom, int amount) {
    const ScreenPlace cursor = cursor_place();
    const int count = amount > 0 ? amount : -amount;
    const int last_lines = bottom - count + 1;
    const int leaving = amount > 0 ? top : last_lines;
    const int entering = amount > 0 ? last_lines : top;
    if (wmove(stdscr, leaving - 1, 0) == OK) winsdelln(stdscr, -count);
    if (wmove(stdscr, entering - 1, 0) == OK) winsdelln(stdscr, count);
    move_cursor(cursor);
}

void set_text_color(int color) {
    current_fg_color = color & (BASIC_COLORS - 1);
    if ((color & BRIGHT) != 0) {
        wattr_on(stdscr, A_BOLD, nullptr);
    } else {
        wattr_off(stdscr, A_BOLD, nullptr);
    }
    use_current_colors();
}

void set_background_color(int color) {
    current_bg_color = color & (BASIC_COLORS - 1);
    use_current_colors();
}

ScreenCell read_cell(ScreenPlace place) {
    const ScreenPlace cursor = cursor_place();
    const chtype cell =
        is_on_screen(place) ? mvwinch(stdscr, place.line - 1, place.column - 1) : static_cast<chtype>(ERR);
    move_cursor(cursor);
    return {static_cast<std::int32_t>(cell & A_CHARTEXT), static_cast<std::int32_t>(cell & ~A_CHARTEXT)};
}

void write_cells(ScreenPlace place, std::span<const ScreenCell> cells) {
    if (!is_on_screen(place)) return;
    const ScreenPlace cursor = cursor_place();
    // Curses would blend the current colours into the cells.
    const int attributes = getattrs(stdscr);
    wattrset(stdscr, A_NORMAL);
    move_cursor(place);
    for (const ScreenCell& cell : cells) {
        if (waddch(stdscr, static_cast<chtype>(cell.character | cell.attribute)) == ERR) break;
    }
    wattrset(stdscr, attributes);
    move_cursor(cursor);
}

}  // namespace platform

namespace runtime {

void mark_foreign_bytes() { platform::foreign_bytes_marked = true; }

object Cursor(object /*style*/) { return 1; }

object TextRows(object /*rows*/) {
    NewConfig();
    return line_max;
}

object GetPosition() {
    const platform::ScreenPlace place = have_console ? platform::cursor_place() : platform::ScreenPlace{};
    return make_sequence({place.line, place.column});
}

}  // namespace runtime
