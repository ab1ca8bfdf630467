// The screen's configuration, and the screen services that the platforms share.
#include "runtime/screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/machine.h"
#include "runtime/terminal.h"

namespace runtime {

using platform::ScreenCell;
using platform::ScreenPlace;

namespace {

// Stands in for the real terminal until show_console starts it.
constexpr platform::ScreenConfig ASSUMED_CONFIG{
    .rows = 25, .columns = 80, .colors = 16, .color_monitor = true};
constexpr object TEXT_MODE = 3;
constexpr object NO_PIXELS = 0;
constexpr object DISPLAY_PAGES = 1;

// line_max and col_max repeat its rows and columns for the other files, so they have to change
// together.
platform::ScreenConfig config = ASSUMED_CONFIG;

void do_scroll(int top, int bottom, int amount) {
    top = std::max(top, 1);
    bottom = std::min(bottom, line_max);
    if (top > bottom || amount == 0) return;
    if (std::abs(std::int64_t{amount}) > bottom - top) {
        platform::blank_lines(top, bottom);
        return;
    }
    platform::scroll_lines(top, bottom, amount);
    if (amount > 0) {
        platform::blank_lines(bottom - amount + 1, bottom);
    } else {
        platform::blank_lines(top, top - amount - 1);
    }
}

ScreenPlace get_place(object line, object column) { return {get_int(line), get_int(column)}; }

bool is_within_screen(ScreenPlace place) {
    return place.line >= 1 && place.line <= line_max && place.column >= 1 && place.column <= col_max;
}

// The sequence alternates character and attribute, so four elements make two cells. An empty one
// gives no cells.
std::vector<ScreenCell> get_cells(object pairs) {
    constexpr std::string_view ROUTINE = "put_screen_char()";
    if (!is_sequence(pairs) || length(pairs) % 2 != 0) {
        RTFatal("third argument to put_screen_char() must be a sequence of even length");
    }
    const auto items = elements(pairs);
    std::vector<ScreenCell> cells;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        cells.push_back({get_pos_int(ROUTINE, items[i]), get_pos_int(ROUTINE, items[i + 1])});
    }
    return cells;
}

}  // namespace

bool have_console = false;
bool screen_apart = false;
int line_max = ASSUMED_CONFIG.rows;
int col_max = ASSUMED_CONFIG.columns;

// Reads have_console to choose between the real size and the assumed one, so that flag has to be
// set first.
void NewConfig() {
    config = have_console ? platform::terminal_config() : ASSUMED_CONFIG;
    line_max = config.rows;
    col_max = config.columns;
    // A screen that was inherited, or is started again, may have its cursor anywhere.
    screen_col = have_console ? platform::cursor_place().column : 1;
}

// Follows a change of the terminal's size but keeps the colours, and unlike NewConfig leaves
// screen_col alone.
void take_terminal_size() {
    if (!have_console) return;
    const platform::ScreenConfig now = platform::terminal_config();
    config.rows = now.rows;
    config.columns = now.columns;
    line_max = config.rows;
    col_max = config.columns;
}

void keep_screen_apart() { screen_apart = true; }

// Can be called before any screen work, since it returns at once when the screen is started. The
// flag is set before NewConfig, which would otherwise keep the assumed 25 by 80.
void show_console() {
    if (have_console) return;
    platform::start_terminal();
    have_console = true;
    NewConfig();
}

void SetPosition(ScreenPlace place) {
    show_console();
    // Bytes of an unfinished character are shown as marks where the cursor still is. After the
    // move they would land at the new place.
    finish_character();
    platform::move_cursor(place);
    // Line wrapping and tabs are worked out from screen_col, so it has to follow the cursor.
    screen_col = place.column;
}

void line_feed(int cursor_line, int last_line) {
    if (cursor_line >= last_line) do_scroll(1, last_line, 1);
    platform::move_cursor({std::min(cursor_line + 1, last_line), 1});
}

void ClearScreen() {
    SetPosition({1, 1});
    // SetPosition has started the screen by now, so line_max is the real height.
    platform::blank_lines(1, line_max);
    platform::update_screen();
}

void Position(object line, object column) {
    const ScreenPlace place = get_place(line, column);
    // The real screen may be larger than the one assumed before it starts.
    if (!is_within_screen(place) && platform::goes_to_screen(stdout)) show_console();
    if (!is_within_screen(place)) {
        RTFatal("attempt to move cursor off the screen to line " + std::to_string(place.line) + ", column " +
                std::to_string(place.column));
    }
    SetPosition(place);
}

// Whatever mode is asked for, this only makes sure that the screen is started.
object Graphics_Mode(object /*mode*/) {
    show_console();
    return 0;
}

object Wrap(object flag) {
    wrap_around = get_int(flag) != 0;
    show_console();
    return 1;
}

object Scroll(object amount_top_bottom) {
    const auto arguments =
        service_arguments(amount_top_bottom, 3, "scroll()", "{amount, top line, bottom line}");
    const int amount = get_int(arguments[0]);
    const int top = get_int(arguments[1]);
    const int bottom = get_int(arguments[2]);
    // do_scroll cuts the range to line_max, which holds the real height only once the screen is
    // started.
    show_console();
    finish_character();
    do_scroll(top, bottom, amount);
    platform::update_screen();
    return 1;
}

object SetTColor(object color) {
    const int number = get_int(color);
    show_console();
    platform::set_text_color(number);
    return 1;
}

object SetBColor(object color) {
    const int number = get_int(color);
    show_console();
    platform::set_background_color(number);
    return 1;
}

object Video_config() {
    show_console();
    // The size may have changed since the start, so it is read again before it is reported.
    take_terminal_size();
    return make_sequence({config.color_monitor, TEXT_MODE, config.rows, config.columns, NO_PIXELS, NO_PIXELS,
                          config.colors, DISPLAY_PAGES});
}

object GetScreenChar(object line_column) {
    const auto arguments = service_arguments(line_column, 2, "get_screen_char()", "{line, column}");
    const ScreenPlace place = get_place(arguments[0], arguments[1]);
    show_console();
    const ScreenCell cell = platform::read_cell(place);
    return make_sequence({cell.character, make_atom(cell.attribute)});
}

object PutScreenChar(object line_column_cells) {
    const auto arguments = service_arguments(line_column_cells, 3, "put_screen_char()",
                                             "{line, column, characters and attributes}");
    const ScreenPlace place = get_place(arguments[0], arguments[1]);
    // The cells are converted before the screen starts, so a sequence of odd length is a fatal
    // error before anything is drawn.
    const std::vector<ScreenCell> cells = get_cells(arguments[2]);
    show_console();
    finish_character();
    platform::write_cells(place, cells);
    platform::update_screen();
    return 1;
}

}  // namespace runtime
