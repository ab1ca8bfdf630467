// Drawing in the console's screen buffer, which counts from 0. The console keeps the cursor and the current
// attribute, so they are right after a shell command too.
#include <algorithm>
#include <climits>
#include <vector>

#include "console.h"
#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace platform {
namespace {

constexpr SHORT STANDARD_COLUMNS = 80;
constexpr SHORT STANDARD_ROWS = 25;
constexpr int CONSOLE_COLORS = 32;
constexpr int COLOR_BITS = 4;
constexpr WORD FOREGROUND_MASK = 0x0F;
constexpr WORD BACKGROUND_MASK = 0xF0;

// A cursor style names the first and the last scan line of an eight-line cell.
enum CursorStyle : WORD {
    NO_CURSOR = 0x2000,
    UNDERLINE_CURSOR = 0x0607,
    THICK_UNDERLINE_CURSOR = 0x0507,
    HALF_BLOCK_CURSOR = 0x0407,
};

DWORD percent_of_cell(WORD style) {
    switch (style) {
    case UNDERLINE_CURSOR: return 12;
    case THICK_UNDERLINE_CURSOR: return 25;
    case HALF_BLOCK_CURSOR: return 50;
    default: return 100;
    }
}

CONSOLE_SCREEN_BUFFER_INFO buffer_info() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console_output, &info)) info.dwSize = {STANDARD_COLUMNS, STANDARD_ROWS};
    return info;
}

SHORT from_zero(int number) { return static_cast<SHORT>(number - 1); }

COORD coordinates(ScreenPlace place) { return {from_zero(place.column), from_zero(place.line)}; }

bool is_in_buffer(ScreenPlace place) {
    const COORD size = buffer_info().dwSize;
    return place.line >= 1 && place.line <= size.Y && place.column >= 1 && place.column <= size.X;
}

CHAR_INFO console_cell(int character, int attribute) {
    CHAR_INFO cell{};
    cell.Char.AsciiChar = static_cast<char>(character);
    cell.Attributes = static_cast<WORD>(attribute);
    return cell;
}

// The console clips what would lie beyond its right edge.
void write_row(COORD start, std::span<const CHAR_INFO> cells) {
    const auto count = static_cast<SHORT>(std::min<std::size_t>(cells.size(), SHRT_MAX - start.X));
    if (count == 0) return;
    SMALL_RECT region{start.X, start.Y, from_zero(start.X + count), start.Y};
    WriteConsoleOutputA(console_output, cells.data(), {count, 1}, {0, 0}, &region);
}

// A buffer cannot be made smaller than its window, so the window gives way first.
void resize_buffer(COORD size) {
    const SMALL_RECT window = buffer_info().srWindow;
    const int width = window.Right - window.Left + 1;
    const int height = window.Bottom - window.Top + 1;
    if (SetConsoleScreenBufferSize(console_output, size)) return;
    const SMALL_RECT smaller{0, 0, from_zero(std::min<int>(width, size.X)),
                             from_zero(std::min<int>(height, size.Y))};
    SetConsoleWindowInfo(console_output, true, &smaller);
    if (!SetConsoleScreenBufferSize(console_output, size))
        SetConsoleWindowInfo(console_output, true, &window);
}

}  // namespace

ScreenConfig terminal_config() {
    const COORD size = buffer_info().dwSize;
    return {.rows = size.Y, .columns = size.X, .colors = CONSOLE_COLORS, .color_monitor = true};
}

// The console shows everything at once.
void update_screen() {}

ScreenPlace cursor_place() {
    const COORD cursor = buffer_info().dwCursorPosition;
    return {cursor.Y + 1, cursor.X + 1};
}

void move_cursor(ScreenPlace place) { SetConsoleCursorPosition(console_output, coordinates(place)); }

// A cell of the console holds one byte, which it draws by its code page.
bool screen_reads_utf8() { return false; }

int character_cells(char32_t /*character*/) { return 1; }

void write_line(std::string_view text) {
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info();
    std::vector<CHAR_INFO> line_cells;
    line_cells.reserve(text.size());
    for (const char c : text) line_cells.push_back(console_cell(c, info.wAttributes));
    COORD cursor = info.dwCursorPosition;
    write_row(cursor, line_cells);
    cursor.X = from_zero(std::min<int>(cursor.X + static_cast<int>(text.size()) + 1, info.dwSize.X));
    SetConsoleCursorPosition(console_output, cursor);
}

void wrap_line() { new_line('\n'); }

void new_line(char line_end) {
    const int line = cursor_place().line;
    if (line_end == '\n') {
        runtime::line_feed(line, runtime::line_max);
    } else {
        move_cursor({line, 1});
    }
}

void blank_lines(int top, int bottom) {
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info();
    const auto count = static_cast<DWORD>(info.dwSize.X * (bottom - top + 1));
    DWORD written = 0;
    FillConsoleOutputCharacterA(console_output, ' ', count, coordinates({top, 1}), &written);
    FillConsoleOutputAttribute(console_output, info.wAttributes, count, coordinates({top, 1}), &written);
}

// Only the lines that stay are moved: not every console accepts a destination above the buffer.
void scroll_lines(int top, int bottom, int amount) {
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info();
    const int first = std::max(top, top + amount);
    const int last = std::min(bottom, bottom + amount);
    const SMALL_RECT staying{0, from_zero(first), from_zero(info.dwSize.X), from_zero(last)};
    const CHAR_INFO blank = console_cell(' ', info.wAttributes);
    ScrollConsoleScreenBufferA(console_output, &staying, nullptr, coordinates({first - amount, 1}), &blank);
}

void set_text_color(int color) {
    const int background = buffer_info().wAttributes & BACKGROUND_MASK;
    SetConsoleTextAttribute(console_output, static_cast<WORD>(background | (color & FOREGROUND_MASK)));
}

void set_background_color(int color) {
    const int foreground = buffer_info().wAttributes & FOREGROUND_MASK;
    const int background = (color & FOREGROUND_MASK) << COLOR_BITS;
    SetConsoleTextAttribute(console_output, static_cast<WORD>(background | foreground));
}

ScreenCell read_cell(ScreenPlace place) {
    if (!is_in_buffer(place)) return {};
    char character = 0;
    WORD attribute = 0;
    DWORD count = 0;
    ReadConsoleOutputCharacterA(console_output, &character, 1, coordinates(place), &count);
    ReadConsoleOutputAttribute(console_output, &attribute, 1, coordinates(place), &count);
    return {static_cast<signed char>(character), attribute};
}

void write_cells(ScreenPlace place, std::span<const ScreenCell> cells) {
    if (!is_in_buffer(place)) return;
    std::vector<CHAR_INFO> row;
    for (const ScreenCell& cell : cells) row.push_back(console_cell(cell.character, cell.attribute));
    write_row(coordinates(place), row);
}

}  // namespace platform

namespace runtime {

// A cell of the console holds one byte, which it draws by its code page.
void mark_foreign_bytes() {}

object Cursor(object style) {
    const auto shape = static_cast<WORD>(get_int(style));
    const CONSOLE_CURSOR_INFO cursor{platform::percent_of_cell(shape), shape != platform::NO_CURSOR};
    SetConsoleCursorInfo(platform::console_output, &cursor);
    return 1;
}

object TextRows(object rows) {
    const int wanted = get_int(rows);
    show_console();
    if (wanted >= 1 && wanted <= SHRT_MAX) {
        platform::resize_buffer({platform::STANDARD_COLUMNS, static_cast<SHORT>(wanted)});
    }
    NewConfig();
    return line_max;
}

object GetPosition() {
    show_console();
    const platform::ScreenPlace place = platform::cursor_place();
    return make_sequence({place.line, place.column});
}

}  // namespace runtime
