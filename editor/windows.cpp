#include "editor/windows.h"

#include <algorithm>
#include <span>

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/motion.h"
#include "editor/storage.h"
#include "stdlib/graphics.h"

namespace editor {
namespace {

constexpr int MAX_WINDOWS = 10;

// Qelm sources, and the other files that are edited with a program's tab width.
constexpr std::string_view Q_FILES[] = {".q", ".qx", ".qw", ".qxw", ".qu", ".qxu", ".pro"};
constexpr std::string_view PROG_FILES[] = {".c", ".h", ".bas"};

bool has_extension(std::string_view name, std::span<const std::string_view> extensions) {
    const std::string words = join(name, ' ');
    return std::ranges::any_of(extensions, [&](std::string_view extension) {
        return words.find(join(extension, ' ')) != std::string::npos;
    });
}

Window empty_window_on(std::string_view name, const Window& place) {
    Window w;
    w.buffer = std::make_shared<Buffer>();
    w.file_name = name;
    w.dot_q = has_extension(name, Q_FILES);
    w.multi_color = w.dot_q && color_screen;
    w.edit_tab_width = w.dot_q || has_extension(name, PROG_FILES) ? PROGRAM_INDENT_WIDTH : FILE_TAB_WIDTH;
    w.window_base = place.window_base;
    w.window_length = place.window_length;
    return w;
}

// The first screenful is shown before the rest of a long file is read. False when reading failed.
bool read_file(std::FILE* file) {
    Window& w = window();
    stdlib::cursor(HIDDEN_CURSOR);
    while (w.length() < w.window_length && add_line(w, file)) {
    }
    DisplayWindow(1, 1);
    while (add_line(w, file)) {
    }
    return std::ferror(file) == 0;
}

void save_state() { window().my_buffer_version = window().buffer->version; }

// Makes a window current. Its text is drawn only if it has changed since the window last was.
void restore_state(int number) {
    window_number = number;
    Window& w = window();
    set_f_line();
    if (w.my_buffer_version != w.buffer->version) {
        w.s_shift = 0;
        goto_line(REDRAW, 1);
    }
    set_position();
}

// A window that the screen has no room for has no lines, and is not drawn.
bool beyond_screen(int number) { return window_list[number - 1].window_length == 0; }

// What does not divide evenly goes to the lower windows. A terminal too small to give each window a top line
// and a line of text shows as many as fit, in a run that ends with the current window or begins with the
// first.
void share_out(int current) {
    const int shown = std::clamp(screen_length / MIN_WINDOW_LINES, 1, window_count());
    const int first = std::max(current - shown + 1, 1);
    int windows = shown;
    int text_lines = screen_length - windows;
    int base = 1;
    for (int number = 1; number <= window_count(); ++number) {
        Window& w = window_list[number - 1];
        w.my_buffer_version = NEVER_SHOWN;
        if (number < first || number >= first + shown) {
            w.window_length = 0;
            continue;
        }
        w.window_base = base;
        w.window_length = std::max(text_lines / windows--, 1);
        base += w.window_length + 1;
        text_lines -= w.window_length;
    }
}

void refresh_other_windows(int spared) {
    for (int number = 1; number <= window_count(); ++number) {
        if (number == spared || beyond_screen(number)) continue;
        restore_state(number);
        goto_line(REDRAW, window().b_col);
        save_state();
    }
}

}  // namespace

void open_file(std::string_view file_name) {
    Window& w = window();
    w = empty_window_on(file_name, w);
    const File file = open_for_reading(w.file_name);
    set_f_line(file ? "" : " <new file>");
    if (!file) ClearWindow();
    const bool whole = file && read_file(file.get());
    w.buffer->unread = !whole && is_regular_file(w.file_name);
}

bool last_use() { return window().buffer.use_count() == 1; }

bool clone_window() {
    if (window_count() >= std::min(MAX_WINDOWS, screen_length / MIN_WINDOW_LINES)) return false;
    window_list.insert(window_list.begin() + window_number, Window(window()));
    arrange_windows(window_number + 1);
    return true;
}

// Going to a window beyond the screen's edge brings it onto the screen, and the others with it.
void switch_window(int number) {
    if (number == window_number) return;
    save_state();
    if (beyond_screen(number)) {
        arrange_windows(number);
    } else {
        restore_state(number);
    }
}

void delete_window() {
    window_list.erase(window_list.begin() + (window_number - 1));
    if (!window_list.empty()) arrange_windows(1);
}

void set_window_size() { share_out(window_number); }

void arrange_windows(int new_current) {
    share_out(new_current);
    refresh_other_windows(new_current);
    restore_state(new_current);
}

void refresh_all_windows() {
    const int lines = screen_length;
    const int columns = screen_width;
    measure_screen();
    if (screen_length != lines || screen_width != columns) set_window_size();
    const int current = window_number;
    save_state();
    refresh_other_windows(current);
    restore_state(current);
    goto_line(REDRAW, window().b_col);
}

void fit_to_screen() {
    if (window_list.empty()) {
        measure_screen();
    } else {
        refresh_all_windows();
    }
}

}  // namespace editor
