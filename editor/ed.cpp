/*
 * Runs an editing session from taking over the screen to giving it back. ed_main finds out which
 * file to open, creates the first window and enters edit_file, which reads keys and passes them to
 * obey until the last window is closed. Keys go to the bindings, the window switch, the menu or
 * the text. Two pieces of state link one key to the next: the kill run, which successive deletions
 * extend, and searching, which lets Enter repeat a search.
 */
#include "editor/ed.h"

#include <algorithm>

#include "editor/buffer.h"
#include "editor/commands.h"
#include "editor/completion.h"
#include "editor/display.h"
#include "editor/editing.h"
#include "editor/keys.h"
#include "editor/motion.h"
#include "editor/prompt.h"
#include "editor/search.h"
#include "editor/shell.h"
#include "editor/windows.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/screen.h"
#include "stdlib/graphics.h"

namespace editor {
namespace {

constexpr int PREFERRED_LINES = 43;
constexpr std::size_t FILE_ARGUMENT = 2;

// Comments out the line and goes to the next.
constexpr int CUSTOM_KEY = F12;
// Put in the key queue as if typed, so each keystroke passes through obey with its usual effects.
constexpr int CUSTOM_KEYSTROKES[] = {HOME, '-', '-', ' ', ARROW_DOWN};

struct Binding {
    int key;
    int other_key;
    void (*action)();
};

// With Esc and the function keys, these are all the keys that do something other than being typed.
constexpr Binding SPECIAL_KEYS[] = {
    {DELETE, XDELETE, kill_char},
    {CONTROL_DELETE, control('D'), kill_line},
    {INSERT, NO_SUCH_KEY, insert_kill_buffer},
    {BS, NO_SUCH_KEY, backspace},
    {ARROW_LEFT, NO_SUCH_KEY, arrow_left},
    {ARROW_RIGHT, NO_SUCH_KEY, arrow_right},
    {ARROW_UP, NO_SUCH_KEY, arrow_up},
    {ARROW_DOWN, NO_SUCH_KEY, arrow_down},
    {CONTROL_ARROW_LEFT, control('L'), previous_word},
    {CONTROL_ARROW_RIGHT, control('R'), next_word},
    {HOME, NO_SUCH_KEY, line_start},
    {END, NO_SUCH_KEY, line_end},
    {PAGE_UP, control('U'), page_up},
    {PAGE_DOWN, control('P'), page_down},
    {CONTROL_HOME, control('T'), buffer_start},
    {CONTROL_END, control('B'), buffer_end},
};

const Binding* binding_of(int key) {
    for (const Binding& binding : SPECIAL_KEYS) {
        if (key == binding.key || key == binding.other_key) return &binding;
    }
    return nullptr;
}

bool is_window_key(int key) { return key >= F1 && key <= F10; }

bool good(int key) {
    return binding_of(key) != nullptr || is_window_key(key) || key == CUSTOM_KEY || key == ESCAPE ||
           key == CR || is_typed_character(key);
}

void select_window(int number) {
    if (number <= window_count()) {
        switch_window(number);
    } else {
        set_top_line(join('F', std::to_string(number), " is not an active window"));
    }
}

// A line includes its newline, so the smallest text with a place for the cursor is one line of
// "\n".
void create_first_line() { window().buffer->lines = {"\n"}; }

// In an empty buffer there is nothing to move over or to delete.
void special_key(const Binding& binding) {
    if (window().empty()) {
        // The bindings read the cursor's line, which an empty buffer lacks. Only INSERT can add
        // text, so it alone gets a first line to work on.
        if (binding.key != INSERT) return;
        create_first_line();
    }
    binding.action();
    // Successive deletions of characters or lines belong to one kill run; another special key ends
    // it.
    if (binding.action != kill_char && binding.action != kill_line) end_kill_run();
}

void typed_key(char c) {
    // Noted before the line is created, because window().empty() is false afterwards. Enter in an
    // empty buffer therefore adds a line, even while searching is set.
    const bool first_line = window().empty();
    if (first_line) create_first_line();
    if (c == '\n' && searching && !first_line) {
        search_again();
    } else if (c == '\n' || c == ' ') {
        try_auto_complete(c);
    } else {
        insert(c);
    }
}

void obey(int key) {
    if (key == CUSTOM_KEY) {
        // The kill run is not ended here; the queued keys do that when their turn comes.
        add_queue(CUSTOM_KEYSTROKES);
    } else if (const Binding* binding = binding_of(key)) {
        special_key(*binding);
    } else {
        end_kill_run();
        if (is_window_key(key)) {
            select_window(key - F1 + 1);
        } else if (key == ESCAPE) {
            get_escape();
        } else {
            typed_key(key == CR ? '\n' : static_cast<char>(key));
        }
    }
    // Tested after the action, so moving or typing ends the search. Enter must keep the flag in
    // order to repeat the search again and again, and Esc because the command it runs may have
    // just set it.
    if (key != CR && key != ESCAPE) searching = false;
}

void edit_file() {
    while (!window_list.empty()) {
        // Done before each key, since the last action may have moved the cursor or changed
        // windows. It needs a current window, which the loop's condition guarantees.
        set_position();
        stdlib::cursor(EDIT_CURSOR);
        const int key = next_key();
        // Redrawing does not use up the key: it still goes on to the test below.
        if (key == CONTROL_C) refresh_all_windows();
        if (good(key)) {
            obey(key);
        } else {
            offer_help();
        }
    }
}

void take_screen() {
    runtime::keep_screen_apart();
    runtime::mark_foreign_bytes();
    runtime::disarm_interrupt_keys();
    measure_screen();
    if (screen_length != PREFERRED_LINES) stdlib::text_rows(PREFERRED_LINES);
    // Measured again, because text_rows may have changed the size, or may not have given the size
    // requested.
    measure_screen();
    stdlib::wrap(false);
}

void leave_screen() {
    // The "lines" command may have changed the number of rows during the session.
    if (screen_length != PREFERRED_LINES) stdlib::text_rows(PREFERRED_LINES);
    stdlib::cursor(EXIT_CURSOR);
    plain_video();
    set_screen_position(screen_length, 1);
    blank_rest_of_line();
    set_screen_position(screen_length, 1);
    runtime::QPuts(runtime::STANDARD_OUTPUT, "\n");
}

std::string ask_first_file_name() {
    stdlib::cursor(EDIT_CURSOR);
    const std::string answer =
        key_gets(stdlib::get_position().line, {{stdlib::WHITE, "file name: "}}, "", {});
    runtime::QPuts(runtime::STANDARD_OUTPUT, "\n");
    return std::string(delete_trailing_white(answer));
}

// Without a name on the command line, the editor goes to the last reported error.
ErrorPlace starting_place(std::span<const std::string> command) {
    // edit_or_interpret has removed the editor switch by now, so a file name stands at index 2. An
    // empty one counts as given, which rules out the last error, but still leads to the prompt.
    const bool named = command.size() > FILE_ARGUMENT;
    ErrorPlace place = named ? ErrorPlace() : get_err_line();
    if (named && !command[FILE_ARGUMENT].empty()) {
        place.file_name = stored_name(command[FILE_ARGUMENT]);
    } else if (place.file_name.empty()) {
        place.file_name = ask_first_file_name();
    }
    return place;
}

}  // namespace

void ed_main(std::span<const std::string> command) {
    platform::catch_oversize_writes();
    take_screen();
    const ErrorPlace start = starting_place(command);
    if (start.file_name.empty()) runtime::Cleanup(1);

    // window() indexes this list, so one entry must exist before set_window_size and ed use the
    // current window.
    window_list.resize(1);
    set_window_size();
    ed(start.file_name);
    // The error is shown only if there is text to place the cursor in and a line is known.
    if (!window().empty() && start.start_line > 0) show_error(start);
    edit_file();

    delete_editbuff();
    leave_screen();
}

}  // namespace editor
