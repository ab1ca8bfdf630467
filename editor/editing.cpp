/*
 * Edits the current window's buffer and repaints the rows that change, scrolling where whole lines
 * come or go. An edit calls set_modified, alters the buffer's lines, and moves the cursor through
 * the motion functions so that its text and screen columns agree. Lines end in a newline, which
 * splitting and joining must preserve. The kill functions copy text into kill_buffer before
 * deleting it.
 */
#include "editor/editing.h"

#include <variant>

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/motion.h"
#include "stdlib/graphics.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

// Characters, or whole lines.
std::variant<std::string, Lines> kill_buffer;
bool adding_to_kill = false;

template <typename Kind>
void add_to_kill_buffer(const typename Kind::value_type& deleted) {
    // An ended run or a change of kind starts afresh: killing a and then b collects "ab", and a
    // kill_line right after drops that for a list of one line.
    if (!adding_to_kill || !std::holds_alternative<Kind>(kill_buffer)) kill_buffer = Kind();
    std::get<Kind>(kill_buffer).push_back(deleted);
    adding_to_kill = true;
}

Lines::iterator place_of_line(int n) { return window().buffer->lines.begin() + (n - 1); }

void split_line() {
    Window& w = window();
    // With the cursor on the b of "abc\n", the tail is "bc\n" and the line becomes "a\n", so both
    // halves end in a newline.
    std::string tail = w.cursor_line().substr(w.b_col - 1);
    w.cursor_line().replace(w.b_col - 1, tail.size(), "\n");
    w.buffer->lines.insert(place_of_line(w.b_line + 1), std::move(tail));

    DisplayLine(w.b_line, w.s_line, false);
    if (w.s_line == w.window_length) {
        ScrollUp(1, w.window_length);
    } else {
        ScrollDown(++w.s_line, w.window_length);
    }
    DisplayLine(++w.b_line, w.s_line, true);
    line_start();
}

void put_before_cursor(std::string_view text) {
    Window& w = window();
    w.cursor_line().insert(w.b_col - 1, text);
    move_right(width_of(text));
}

// Line n is the cursor's, or the one below it.
void delete_line(int n) {
    Window& w = window();
    set_modified();
    w.buffer->lines.erase(place_of_line(n));
    // When lines are joined on the bottom row, the deleted line lies below the window and no row
    // has to move.
    if (const int sline = n - w.b_line + w.s_line; sline <= w.window_length) {
        ScrollUp(sline, w.window_length);
        const int last_shown = w.first_shown() + w.window_length - 1;
        if (last_shown <= w.length()) DisplayLine(last_shown, w.window_length, true);
    }
    // Deleting the last line leaves b_line one past the end.
    if (w.b_line > w.length()) arrow_up();
}

void delete_cursor_line() {
    line_start();
    delete_line(window().b_line);
}

void join_next_line() {
    Window& w = window();
    // The next line brings its own newline in place of the one under the cursor: "ab\n" and "cd\n"
    // give "abcd\n".
    w.cursor_line().replace(w.b_col - 1, 1, w.line(w.b_line + 1));
    DisplayLine(w.b_line, w.s_line, false);
    delete_line(w.b_line + 1);
}

void delete_char() {
    Window& w = window();
    set_modified();
    if (w.cursor_char() != '\n') {
        w.cursor_line().erase(w.b_col - 1, 1);
        DisplayLine(w.b_line, w.s_line, false);
    } else if (w.b_line < w.length()) {
        join_next_line();
    } else if (w.cursor_line() == "\n") {
        delete_cursor_line();
    } else {
        arrow_left();  // the last line keeps its newline
    }
}

void paste(const std::string& characters) {
    // Inserting an empty text would still mark the buffer modified.
    if (!characters.empty()) insert_string(characters);
}

void paste(const Lines& lines) {
    Window& w = window();
    set_modified();
    w.buffer->lines.insert(place_of_line(w.b_line), lines.begin(), lines.end());
    DisplayWindow(w.b_line, w.s_line);
    line_start();
}

}  // namespace

void set_modified() {
    Buffer& buffer = *window().buffer;
    buffer.modified = true;
    // Search compares versions to learn whether the text has changed since an empty replacement.
    ++buffer.version;
    stdlib::cursor(HIDDEN_CURSOR);
}

void insert(char c) {
    set_modified();
    if (c == '\n') {
        split_line();
    } else {
        put_before_cursor({&c, 1});
        DisplayLine(window().b_line, window().s_line, true);
    }
    set_position();
}

void insert_string(std::string_view text) {
    const Window& w = window();
    // Copies, because w follows the cursor, which has to return here at the end.
    const int line = w.b_line;
    const int column = w.b_col;
    set_modified();
    for (std::size_t end = 0; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
        put_before_cursor(text.substr(0, end));
        insert('\n');
    }
    put_before_cursor(text);
    DisplayLine(w.b_line, w.s_line, false);
    goto_line(line, column);
}

void backspace() {
    arrow_left();
    delete_char();
}

void kill_char() {
    add_to_kill_buffer<std::string>(window().cursor_char());
    delete_char();
}

void kill_line() {
    add_to_kill_buffer<Lines>(window().cursor_line());
    delete_cursor_line();
}

void end_kill_run() { adding_to_kill = false; }

void insert_kill_buffer() {
    std::visit([](const auto& killed) { paste(killed); }, kill_buffer);
}

}  // namespace editor
