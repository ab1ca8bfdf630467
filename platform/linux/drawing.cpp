// Drawing on the curses screen, which counts from 0. Curses wraps by itself: a character in the last column
// takes the cursor to the next line, except in the bottom right corner, where it stays.
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "curses_screen.h"
#include "runtime/allocator.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace platform {
namespace {

constexpr int BASIC_COLORS = 8;
constexpr int BRIGHT = 8;

constexpr unsigned char FIRST_LATIN1_LETTER = 0xA0;
constexpr std::int32_t UNKNOWN_CHARACTER = '?';  // what a cell holds that no code of a byte names

int current_fg_color = COLOR_WHITE;
int current_bg_color = COLOR_BLACK;
bool foreign_bytes_marked = false;
bool utf8_screen = false;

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

bool locale_reads_utf8(const char* name) {
    return std::setlocale(LC_CTYPE, name) != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The bytes of the whole character that starts the text, on a screen that reads UTF-8.
std::size_t first_character(std::string_view text, wchar_t& character) {
    std::mbstate_t state{};
    const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
    return length == 0 || length > text.size() ? 1 : length;
}

int add_wide(wchar_t character, attr_t attributes, short pair) {
    const wchar_t text[] = {character, L'\0'};
    cchar_t cell{};
    setcchar(&cell, text, attributes, pair, nullptr);
    return wadd_wch(stdscr, &cell);
}

// A cell of one byte. A byte from 160 up goes to the terminal as it is, as the character of Latin-1 that it
// stands for where the terminal reads UTF-8: the wide curses would spell it, or join it with the bytes that
// follow. Bytes from 128 to 159 are spelt as ~ and a letter.
int add_byte_cell(chtype cell) {
    const auto byte = static_cast<unsigned char>(cell & A_CHARTEXT);
    if (byte <= SCHAR_MAX || (cell & A_ALTCHARSET) != 0) return waddch(stdscr, cell);
    const chtype attributes = cell & ~A_CHARTEXT;
    if (byte >= FIRST_LATIN1_LETTER) {
        return add_wide(byte, attributes & ~A_COLOR,
                        static_cast<short>(PAIR_NUMBER(static_cast<int>(attributes))));
    }
    if (!screen_reads_utf8()) return waddch(stdscr, cell);
    for (const char* spelling = unctrl(byte); *spelling != '\0'; ++spelling) {
        if (waddch(stdscr, attributes | static_cast<unsigned char>(*spelling)) == ERR) return ERR;
    }
    return OK;
}

}  // namespace

void choose_character_set() {
    if (foreign_bytes_marked || !terminal_reads_utf8()) return;
    // The locale's own name may name none that is installed.
    utf8_screen = locale_reads_utf8("") || locale_reads_utf8("C.UTF-8");
    if (!utf8_screen) std::setlocale(LC_CTYPE, "C");
}

// Elsewhere a byte from 160 up is a character of one cell, as the terminal may well draw it.
void apply_character_set() {
    if (!utf8_screen) use_legacy_coding(1);
}

bool screen_reads_utf8() { return utf8_screen && !foreign_bytes_marked; }

int character_cells(char32_t character) { return wcwidth(static_cast<wchar_t>(character)); }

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
    const bool reads_utf8 = screen_reads_utf8();
    while (!text.empty()) {
        // Curses spells a control character in two cells, so a run can be longer than it was counted.
        if (corner_filled && runtime::wrap_around) wrap_line();
        wchar_t character = static_cast<unsigned char>(text.front());
        const std::size_t length = reads_utf8 ? first_character(text, character) : 1;
        if (length == 1) {
            corner_filled = add_byte_cell(cell_of(text.front())) == ERR;
        } else if (const int result = add_wide(character, A_NORMAL, 0); wcwidth(character) > 0) {
            // A mark that joins the character before it takes no cell, and so fills none.
            corner_filled = result == ERR;
        }
        text.remove_prefix(length);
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

// A cell that holds a character of its own reads as its code, when a byte stands for it in Latin-1.
chtype wide_cell(ScreenPlace place) {
    cchar_t cell{};
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (mvwin_wch(stdscr, place.line - 1, place.column - 1, &cell) == ERR ||
        getcchar(&cell, text, &attributes, &pair, nullptr) == ERR) {
        return static_cast<chtype>(ERR);
    }
    const auto character = static_cast<chtype>(text[0]);
    return (character <= A_CHARTEXT ? character : UNKNOWN_CHARACTER) | (attributes & ~A_COLOR & ~A_CHARTEXT) |
           static_cast<chtype>(COLOR_PAIR(pair));
}

ScreenCell read_cell(ScreenPlace place) {
    const ScreenPlace cursor = cursor_place();
    chtype cell = static_cast<chtype>(ERR);
    if (is_on_screen(place)) {
        cell = screen_reads_utf8() ? wide_cell(place) : mvwinch(stdscr, place.line - 1, place.column - 1);
    }
    move_cursor(cursor);
    return {static_cast<std::int32_t>(cell & A_CHARTEXT), static_cast<std::int32_t>(cell & ~A_CHARTEXT)};
}

void write_cells(ScreenPlace place, std::span<const ScreenCell> cells) {
    if (!is_on_screen(place)) return;
    const ScreenPlace cursor = cursor_place();
    // Curses would blend the current colours into the cells.
    attr_t attributes = A_NORMAL;
    short pair = 0;
    wattr_get(stdscr, &attributes, &pair, nullptr);
    wattrset(stdscr, A_NORMAL);
    move_cursor(place);
    for (const ScreenCell& cell : cells) {
        if (add_byte_cell(static_cast<chtype>(cell.character | cell.attribute)) == ERR) break;
    }
    wattr_set(stdscr, attributes, pair, nullptr);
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
