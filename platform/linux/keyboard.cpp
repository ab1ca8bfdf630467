// Keys and typed lines. Curses never waits and never echoes: waiting is done with poll, which can watch the
// mouse too and can tell that the input has ended, and lines are edited here.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "curses_screen.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace platform {
namespace {

using runtime::NO_KEY;

constexpr int DELETE_CHARACTER = 127;
constexpr int END_OF_INPUT_KEY = 4;  // Ctrl-D
constexpr int NO_TIME_LIMIT = -1;
constexpr int FIRST_FOLLOWING_BYTE = 0x80;  // of a character in UTF-8
constexpr int LAST_FOLLOWING_BYTE = 0xBF;

std::vector<int> key_buff;    // keys that were given back, oldest first
std::vector<int> typed_line;  // what is left of the last edited line
bool interrupt_keys_disarmed = false;

int take_first(std::vector<int>& keys) {
    const int key = keys.front();
    keys.erase(keys.begin());
    return key;
}

// Sleeps until something happens, and tells whether it was the keyboard.
bool await_keyboard() {
    pollfd sources[] = {{keyboard_descriptor(), POLLIN, 0}, {mouse_descriptor(), POLLIN, 0}};
    const auto& [keyboard, mouse] = sources;
    if (poll(sources, std::size(sources), NO_TIME_LIMIT) < 0) {
        const bool interrupted = errno == EINTR;
        // A shell may have put its own modes in place while the process was stopped.
        if (interrupted && has_continued()) reset_prog_mode();
        return !interrupted;
    }
    if (mouse.revents != 0) receive_console_mouse_event();
    return keyboard.revents != 0;
}

int awaited_key() {
    // A keyboard that is ready and yet has no key is at its end.
    for (bool ready = false;; ready = await_keyboard()) {
        const int key = ready_key();
        if (key != NO_KEY || ready) return key;
    }
}

// A change of the terminal's size comes as a key, but is none: curses has taken the new size, and so does
// the library. Unless it is asked for, the wait goes on.
int mgetch(bool wait, bool until_resized = false) {
    if (!key_buff.empty()) return take_first(key_buff);
    for (;;) {
        const int key = wait ? awaited_key() : ready_key();
        if (key == ESCAPE_KEY) return EscapeKey();
        if (key == KEY_RESIZE) {
            runtime::take_terminal_size();
            if (until_resized) return KEY_RESIZE;
            continue;
        }
        if (key != KEY_MOUSE) return key;
        receive_terminal_mouse_event();
        if (!wait) return NO_KEY;
    }
}

void disarm(termios& modes) { modes.c_cc[VINTR] = modes.c_cc[VQUIT] = modes.c_cc[VSUSP] = _POSIX_VDISABLE; }

// Reads a key without curses: after a shell command, which curses would cover, and where curses has no
// terminal (a dumb one).
int plain_key(bool wait) {
    termios usual{};
    if (tcgetattr(STDIN_FILENO, &usual) != 0) return wait ? std::getchar() : NO_KEY;
    termios single_keys = usual;
    single_keys.c_lflag &= ~(ICANON | ECHO);
    single_keys.c_cc[VMIN] = wait ? 1 : 0;
    single_keys.c_cc[VTIME] = 0;
    if (interrupt_keys_disarmed) disarm(single_keys);
    key_wait_takes_terminal(STDIN_FILENO, usual, single_keys);
    unsigned char byte = 0;
    ssize_t count = 0;
    // A resize, or a stop and a continue, interrupts the read without being a key.
    do {
        count = read(STDIN_FILENO, &byte, 1);
    } while (count < 0 && errno == EINTR);
    const int key = count == 1 ? byte : NO_KEY;
    // The rest of a function key's sequence must not come back as text.
    key_wait_gives_terminal_back(key == ESCAPE_KEY ? TCSAFLUSH : TCSANOW);
    return key;
}

// A line as the terminal itself edits and echoes it, where curses would clear what the terminal shows, or
// draw over it: for a program whose screen has not started and whose output does not go to it, and where
// lines from a pipe share the terminal with the screen.
void read_plain_line() {
    termios usual{};
    const bool has_modes = tcgetattr(STDIN_FILENO, &usual) == 0;
    if (has_modes) {
        termios lines = usual;
        lines.c_lflag |= ICANON | ECHO;
        lines.c_iflag |= ICRNL;  // curses may have turned it off
        key_wait_takes_terminal(STDIN_FILENO, usual, lines);
    }
    char bytes[MAX_CANON];
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, bytes, sizeof bytes);
    } while (count < 0 && errno == EINTR);
    if (has_modes) key_wait_gives_terminal_back(TCSANOW);
    for (ssize_t i = 0; i < count; ++i) typed_line.push_back(static_cast<unsigned char>(bytes[i]));
}

// On a screen that reads UTF-8, the bytes of a character are typed, and erased, as one.
struct TypedCharacter {
    std::vector<int> keys;
    int cells;  // taken by its echo
};

template <typename Show>
int cells_taken(Show show) {
    const int start = runtime::screen_col;
    show();
    runtime::wrap_if_full();
    const int end = runtime::screen_col;
    return end >= start ? end - start : end - start + runtime::col_max;
}

bool is_following_byte(int key) { return key >= FIRST_FOLLOWING_BYTE && key <= LAST_FOLLOWING_BYTE; }

void echo_key(std::vector<TypedCharacter>& line, int key) {
    const bool continues = runtime::character_is_incomplete() && is_following_byte(key);
    if (runtime::character_is_incomplete() && !continues) {
        line.back().cells += cells_taken(runtime::finish_character);
    }
    const bool as_byte = key > SCHAR_MAX && screen_reads_utf8();
    const std::string echo =
        key == '\t' || as_byte ? std::string(1, static_cast<char>(key)) : unctrl(static_cast<chtype>(key));
    const int cells = cells_taken([&echo] { runtime::screen_output(nullptr, echo); });
    if (continues) {
        line.back().keys.push_back(key);
        line.back().cells += cells;
    } else {
        line.push_back({{key}, cells});
    }
}

void erase_cell() {
    const ScreenPlace cursor = cursor_place();
    if (cursor.line == 1 && cursor.column == 1) return;
    const ScreenPlace previous = cursor.column > 1 ? ScreenPlace{cursor.line, cursor.column - 1}
                                                   : ScreenPlace{cursor.line - 1, runtime::col_max};
    move_cursor(previous);
    write_line(" ");
    runtime::SetPosition(previous);
}

void erase_last(std::vector<TypedCharacter>& line) {
    if (line.empty()) return;
    // Those bytes are the last character's, which has no cells yet.
    runtime::forget_character();
    for (int i = 0; i < line.back().cells; ++i) erase_cell();
    line.pop_back();
}

bool is_erase_key(int key) {
    return key == KEY_BACKSPACE || key == KEY_LEFT || key == '\b' || key == DELETE_CHARACTER ||
           key == static_cast<unsigned char>(erasechar());
}

// Lets the user type and correct text, and returns the key that ended it.
int edit_line(std::vector<TypedCharacter>& line) {
    runtime::finish_character();
    runtime::wrap_if_full();
    for (;;) {
        int key = mgetch(true);
        if (key == '\n' || key == '\r' || key == KEY_ENTER) return '\n';
        if (key == NO_KEY || key == END_OF_INPUT_KEY) return NO_KEY;
        if (key < 0) key = static_cast<unsigned char>(key);
        if (is_erase_key(key)) {
            erase_last(line);
        } else if (key == static_cast<unsigned char>(killchar())) {
            while (!line.empty()) erase_last(line);
        } else if (key <= UCHAR_MAX && key != ESCAPE_KEY) {
            echo_key(line, key);
        }
    }
}

// As at a shell, Ctrl-D delivers the text without a line end, and so ends the input when there is no text.
void read_typed_line() {
    std::vector<TypedCharacter> line;
    // What is typed stays visible, even where the program's own text is cut off.
    const bool program_wraps = std::exchange(runtime::wrap_around, true);
    const int last_key = edit_line(line);
    runtime::wrap_around = program_wraps;
    for (const TypedCharacter& character : line) {
        typed_line.insert(typed_line.end(), character.keys.begin(), character.keys.end());
    }
    if (last_key == NO_KEY) return;
    typed_line.push_back(last_key);
    runtime::screen_output(nullptr, "\n");
}

// Keys are read without curses only from a terminal that curses has no hold on (a dumb one). Keys from a
// file or a pipe come through curses, as ever.
bool curses_reads_keys() { return curses_has_terminal() || isatty(STDIN_FILENO) == 0; }

int next_key(bool wait, bool until_resized) {
    runtime::write_out_standard_output_quietly();  // a question must be seen before its answer
    if (!typed_line.empty()) return take_first(typed_line);
    if (!curses_is_active()) return wait ? plain_key(true) : NO_KEY;
    if (!curses_reads_keys()) return plain_key(wait);
    // A shell may have put its own modes in place while the process was stopped. A wait finds that out as it
    // wakes; a program that only looks for keys between its own work finds it out here.
    if (has_continued()) reset_prog_mode();
    return mgetch(wait, until_resized);
}

}  // namespace

void await_enter() {
    show_wait_prompt();
    if (curses_is_active()) {
        runtime::read_keyboard();
        return;
    }
    runtime::write_out_standard_output_quietly();
    if (typed_line.empty()) read_plain_line();
}

int ready_key() {
    const int key = wgetch(stdscr);
    return key == ERR ? NO_KEY : key;
}

// A byte comes back signed. The one that would then read as NO_KEY stays as it is, like the function keys.
void save_key(int key) {
    if (key != NO_KEY) key_buff.push_back(key < UCHAR_MAX ? static_cast<signed char>(key) : key);
}

// Some terminals send F1 to F4 as Esc [ 1 1 ~ to Esc [ 1 4 ~, whatever their description says.
int EscapeKey() {
    std::vector<int> seen;
    const auto next_is = [&seen](int lowest, int highest) {
        seen.push_back(ready_key());
        return seen.back() >= lowest && seen.back() <= highest;
    };
    if (next_is('[', '[') && next_is('1', '1') && next_is('1', '4')) {
        ready_key();
        return KEY_F(1) + seen.back() - '1';
    }
    for (const int key : seen) save_key(key);
    return ESCAPE_KEY;
}

}  // namespace platform

namespace runtime {

int get_key(bool wait) { return platform::next_key(wait, false); }

int await_key_or_resize() {
    show_console();
    return platform::next_key(true, true);
}

// Curses puts the terminal's own modes back whenever it lets go of it.
void disarm_interrupt_keys() {
    using namespace platform;
    show_console();
    interrupt_keys_disarmed = true;
    termios modes{};
    if (tcgetattr(keyboard_descriptor(), &modes) != 0) return;
    disarm(modes);
    tcsetattr(keyboard_descriptor(), TCSANOW, &modes);
    def_prog_mode();
}

int read_keyboard() {
    using namespace platform;
    runtime::write_out_standard_output_quietly();
    if (typed_line.empty()) {
        if (types_on_screen() || goes_to_screen(stdout)) {
            show_console();
            read_typed_line();
        } else {
            read_plain_line();
        }
    }
    return typed_line.empty() ? NO_KEY : take_first(typed_line);
}

}  // namespace runtime
