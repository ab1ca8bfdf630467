/*
 * Draws the current window through the library's screen routines. Window lines are turned into
 * screen lines by adding window_base, and text columns into screen columns by subtracting s_shift.
 * DisplayWindow draws line by line through DisplayLine, and text reaches the screen through write,
 * which cuts it and replaces what would not fill exactly one cell. screen_length and screen_width
 * must have been set by measure_screen before anything is drawn, and line wrap must be off.
 */
#include "editor/display.h"

#include <algorithm>

#include "editor/buffer.h"
#include "editor/colors.h"
#include "editor/platforms.h"
#include "editor/storage.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "stdlib/graphics.h"

namespace editor {
namespace {

constexpr int SHIFT_STEP = 4;
constexpr std::string_view ELLIPSIS = "...";
constexpr std::string_view MENU_HINT = "Esc for commands";

void set_colors(int text, int background) {
    stdlib::text_color(text);
    stdlib::bk_color(background);
}

void set_absolute_position(int y, int x) { set_screen_position(window().window_base + y, x); }

void scroll_lines(int amount, int top, int bottom) {
    const int base = window().window_base;
    stdlib::scroll(amount, base + top, base + bottom);
}

// Scrolling a region of one line by one line leaves it blank.
void ClearLine(int y) { scroll_lines(1, y, y); }

// A terminal moves its cursor for these, or spells them out over several columns.
bool takes_no_single_cell(char c) {
    constexpr int DEL = 127;
    constexpr int LAST_HIGH_CONTROL = 159;
    // Where char is signed, a byte such as 0x85 would be negative and count as below SAFE_CHAR;
    // the cast makes it 133.
    const int code = static_cast<unsigned char>(c);
    return code < SAFE_CHAR || (platform::QLINUX && code >= DEL && code <= LAST_HIGH_CONTROL);
}

// The last column of a line that goes on beyond it is shown inverted.
void mark_continuation(int sline, std::string_view last_visible) {
    set_absolute_position(sline, screen_width);
    plain_video();
    write(last_visible);
    normal_video();
}

void write_top_line(std::string_view text) {
    set_absolute_position(0, 1);
    reverse_video();
    write(text);
    blank_rest_of_line();
}

}  // namespace

void measure_screen() {
    const stdlib::VideoConfig config = stdlib::video_config();
    screen_length = config.lines;
    screen_width = config.columns;
    color_screen = config.color;
}

void normal_video() { set_colors(PLAIN_TEXT_COLOR, BACKGROUND_COLOR); }
void reverse_video() { set_colors(TOP_LINE_TEXT_COLOR, TOP_LINE_BACK_COLOR); }
void plain_video() { set_colors(stdlib::WHITE, stdlib::BLACK); }

void set_screen_position(int line, int column) {
    runtime::Position(std::clamp(line, 1, runtime::line_max), std::clamp(column, 1, runtime::col_max));
}

void write(std::string_view text) {
    std::string cells(text.substr(0, screen_width));
    // Tabs are turned into blanks ahead of the control-character test, so that they are not shown
    // as CONTROL_MARK.
    std::ranges::replace(cells, '\t', ' ');
    std::ranges::replace_if(cells, takes_no_single_cell, CONTROL_MARK);
    runtime::QPuts(runtime::STANDARD_OUTPUT, cells);
}

void write_colored(const ColoredText& text, int hidden_columns) {
    // The screen column, from 0, where a segment starts; negative while it is hidden. With 4
    // hidden columns and segments of 3 and 5 characters, the first spans -4 to -1 and is skipped,
    // and the second starts at -1, so it is written from its second character.
    int start = -hidden_columns;
    for (const color_segment& segment : text) {
        if (start >= screen_width) break;
        const int end = start + width_of(segment.text);
        if (end > 0) {
            stdlib::text_color(segment.color);
            write(std::string_view(segment.text).substr(std::max(-start, 0)));
        }
        start = end;
    }
}

// Line wrap is off, so the blanks that do not fit are dropped.
void blank_rest_of_line() { write(std::string(screen_width, ' ')); }

void ClearWindow() { scroll_lines(window().window_length, 1, window().window_length); }
void ScrollUp(int top, int bottom) { scroll_lines(1, top, bottom); }
void ScrollDown(int top, int bottom) { scroll_lines(-1, top, bottom); }

void DisplayLine(int bline, int sline, bool all_clear) {
    const Window& w = window();
    const std::string line = expand_tabs(w.edit_tab_width, w.line(bline));
    // Without the newline that ends the line, which must not reach the screen.
    const int last = width_of(line) - 1;
    set_absolute_position(sline, 1);
    write_colored(w.multi_color ? SyntaxColor(line) : ColoredText{{PLAIN_TEXT_COLOR, line.substr(0, last)}},
                  w.s_shift);
    // On 80 columns with no shift, a line of 100 characters shows its 80th one inverted in column
    // 80. Such a line fills the row, so it needs no blanking.
    if (last - w.s_shift > screen_width) {
        mark_continuation(sline, line.substr(w.s_shift + screen_width - 1, 1));
    } else if (!all_clear) {
        blank_rest_of_line();
    }
}

void DisplayWindow(int bline, int sline) {
    const Window& w = window();
    const bool all_clear = sline == 1;
    if (all_clear) ClearWindow();
    for (; sline <= w.window_length; ++sline, ++bline) {
        if (bline <= w.length()) {
            DisplayLine(bline, sline, all_clear);
        } else if (!all_clear) {
            ClearLine(sline);
        }
    }
}

void set_position() {
    Window& w = window();
    const int old_shift = w.s_shift;
    while (w.s_col - w.s_shift > screen_width) w.s_shift += SHIFT_STEP;
    while (w.s_col - w.s_shift < 1) w.s_shift -= SHIFT_STEP;
    // A new shift moves all lines, not just the cursor's, so the window is redrawn from its top.
    // On 80 columns, a cursor in column 81 makes the shift 4 and appears in column 77.
    if (w.s_shift != old_shift) DisplayWindow(w.first_shown(), 1);
    set_absolute_position(w.s_line, w.s_col - w.s_shift);
}

std::string with_name(std::string_view before, std::string_view name, std::string_view after) {
    // One column is kept free for the cursor behind the text. On 40 columns, "save changes to "
    // and "? " leave 40 - 1 - 16 - 2 = 21 for the name; a longer one is shown as "..." and its
    // last 18 characters.
    const int room = screen_width - 1 - width_of(before) - width_of(after);
    if (width_of(name) <= room) return join(before, name, after);
    const int kept = std::max(room - width_of(ELLIPSIS), 0);
    return join(before, ELLIPSIS, name.substr(name.size() - kept), after);
}

void set_top_line(std::string_view message) {
    write_top_line(message);
    set_absolute_position(0, width_of(message) + 1);
    normal_video();
}

void set_f_line(std::string_view extra) {
    const std::string label = window_count() == 1 ? "" : join('F', std::to_string(window_number), ": ");
    write_top_line(join(' ', label, window().file_name, extra));
    // On a narrow screen the hint covers the name, but starts no sooner than after the window's number, which
    // begins in column 2 and is followed by the two characters ": ".
    if (const int column = screen_width - width_of(MENU_HINT); column >= 1) {
        // The hint has 16 characters, so on 80 columns it starts in column 64 and leaves the last
        // column free.
        set_absolute_position(0, std::max(column, width_of(label)));
        write(MENU_HINT);
    }
    normal_video();
}

}  // namespace editor
