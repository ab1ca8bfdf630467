/*
 * Moves the cursor while keeping its place in the text (b_line, b_col) in step with its place on
 * the screen (s_line, s_col). Tabs make the screen column depend on all that precedes it, so a new
 * column is reached by walking right from column 1. Steps up or down scroll by one row at the
 * window's edge, while pages and far jumps redraw the window.
 */
#include "editor/motion.h"

#include <algorithm>

#include "editor/buffer.h"
#include "editor/display.h"

namespace editor {
namespace {

void set_column(int column) {
    // A column below 1 ends at 1, and one past the end stops on the newline.
    line_start();
    move_right(column - 1);
}

// The cursor keeps its window line, and the text moves under it.
void turn_page(int new_line) {
    Window& w = window();
    if (w.length() <= w.window_length) return;
    line_start();
    if (new_line == w.b_line) return;
    w.b_line = new_line;
    DisplayWindow(w.first_shown(), 1);
}

// The window's middle, unless that would leave room unused above or below the text.
int centered_s_line(const Window& w) {
    const int middle = (w.window_length + 1) / 2;
    const int with_last_line_at_bottom = w.window_length - (w.length() - w.b_line);
    return std::min(w.b_line, std::max(middle, with_last_line_at_bottom));
}

}  // namespace

void arrow_right() {
    Window& w = window();
    if (w.cursor_char() == '\n') return;
    w.s_col = w.cursor_char() == '\t' ? tab(w.edit_tab_width, w.s_col) : w.s_col + 1;
    ++w.b_col;
}

void move_right(int characters) {
    for (; characters > 0; --characters) arrow_right();
}

void skip_white() {
    while (is_white(window().cursor_char())) arrow_right();
}

void arrow_left() { set_column(window().b_col - 1); }
void line_start() { window().b_col = window().s_col = 1; }
void line_end() { set_column(width_of(window().cursor_line())); }
void next_word() { set_column(word_after(window().cursor_line(), window().b_col)); }
void previous_word() { set_column(word_before(window().cursor_line(), window().b_col)); }

void arrow_up() {
    Window& w = window();
    line_start();
    if (w.b_line == 1) return;
    // The cursor's line must not be read before this step, since delete_line may call with b_line
    // one past the end.
    --w.b_line;
    if (w.s_line > 1) {
        --w.s_line;
    } else {
        ScrollDown(1, w.window_length);
        DisplayLine(w.b_line, 1, true);
    }
    skip_white();
}

void arrow_down() {
    Window& w = window();
    line_start();
    if (w.b_line == w.length()) return;
    ++w.b_line;
    if (w.s_line < w.window_length) {
        ++w.s_line;
    } else {
        ScrollUp(1, w.window_length);
        DisplayLine(w.b_line, w.window_length, true);
    }
    skip_white();
}

void page_up() {
    const Window& w = window();
    const int on_first_page = w.s_line;
    turn_page(std::max(w.b_line - w.window_length, on_first_page));
}

void page_down() {
    const Window& w = window();
    const int on_last_page = w.length() - (w.window_length - w.s_line);
    turn_page(std::min(w.b_line + w.window_length, on_last_page));
}

void buffer_start() { goto_line(1, 1); }

void buffer_end() {
    const Window& w = window();
    goto_line(w.length(), width_of(w.line(w.length())));
}

void goto_line(int new_line, int new_col) {
    Window& w = window();
    if (w.empty()) {
        ClearWindow();
        w.b_line = w.s_line = 1;
        line_start();
        return;
    }
    const int line = std::clamp(new_line == REDRAW ? w.b_line : new_line, 1, w.length());
    w.s_line += line - w.b_line;
    w.b_line = line;
    if (new_line == REDRAW || w.s_line < 1 || w.s_line > w.window_length) {
        w.s_line = centered_s_line(w);
        DisplayWindow(w.first_shown(), 1);
    }
    set_column(new_col);
    set_position();
}

}  // namespace editor
