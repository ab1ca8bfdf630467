// Starting, suspending and ending curses.
#include "runtime/terminal.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "curses_screen.h"
#include "platform_streams.h"
#include "runtime/allocator.h"
#include "runtime/fatal.h"
#include "runtime/screen.h"

namespace platform {
namespace {

constexpr const char* FALLBACK_TERMINAL = "vt100";
constexpr int FIRST_PRIVATE_DESCRIPTOR = STDERR_FILENO + 1;

constexpr int CLASSIC_COLUMNS = 80;
constexpr int CLASSIC_MIN_ROWS = 24;
constexpr int CLASSIC_MAX_ROWS = 25;

bool in_from_keyb = false;
bool out_to_screen = false;
bool err_to_screen = false;
std::FILE* curses_input = nullptr;
std::FILE* curses_output = nullptr;

// Curses clears the terminal, and moves its cursor, only once it first draws, so that a screen started only
// to read keys leaves what other processes have written there.
bool screen_drawn = false;

// What goes into a pipe usually reaches the terminal as well, through the program at its other end, and
// curses does not see it. Where that came after curses drew, curses no longer knows what the terminal shows.
bool output_piped = false;
bool piped_since_drawn = false;
bool piped_last = false;   // nothing has been drawn since
bool pipe_unread = false;  // its reader has let it be for a while

// A stream on a copy of the descriptor, or on nothing when there is no such descriptor.
std::FILE* private_stream(int descriptor, const char* mode) {
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, FIRST_PRIVATE_DESCRIPTOR);
    if (copy >= 0) {
        if (std::FILE* stream = fdopen(copy, mode)) return stream;
        close(copy);
    }
    return std::fopen(NULL_DEVICE, "r+e");
}

bool terminal_is(const char* name) {
    const char* terminal = std::getenv("TERM");
    return terminal != nullptr && strcasecmp(terminal, name) == 0;
}

// Without cursor movement curses runs lines together, so such a terminal is only a stream.
bool terminal_is_dumb() { return terminal_is("dumb"); }

// Where curses draws, and whose modes it sets. Negative when there is no such terminal.
int terminal_descriptor() {
    if (terminal_is_dumb()) return -1;
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        if (isatty(descriptor)) return descriptor;
    }
    return -1;
}

void open_curses() {
    choose_character_set();
    std::FILE* output = private_stream(terminal_descriptor(), "w");
    curses_input = private_stream(STDIN_FILENO, "r");
    if (output != nullptr && curses_input != nullptr) {
        note_signals_before_curses();
        if (newterm(nullptr, output, curses_input) || newterm(FALLBACK_TERMINAL, output, curses_input)) {
            apply_character_set();
            note_signals_of_curses();
            for (WINDOW* window : {curscr, newscr, stdscr}) clearok(window, false);
            leaveok(stdscr, true);
            start_in_place(output);
            curses_output = output;
            return;
        }
    }
    out_to_screen = err_to_screen = false;
    runtime::RTFatal("can't start the screen -- check the TERM environment variable");
}

// Whether the screen is likely to vanish with the program, so that the user needs time to read it. The
// terminal may have been resized since the program last asked for its size.
bool needs_exit_prompt() {
    const ScreenConfig size = terminal_config();
    const bool classic_size =
        size.columns == CLASSIC_COLUMNS && size.rows >= CLASSIC_MIN_ROWS && size.rows <= CLASSIC_MAX_ROWS;
    return !classic_size || terminal_is("xterm");
}

// What goes into a pipe usually comes out on the terminal, through the program at its other end.
bool is_pipe(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// Whether the terminal may show lines from the pipe that curses would draw over: curses has not drawn yet,
// and would clear the terminal first, or it has, and text has gone into the pipe since. The library's own
// messages and prompts then go to the terminal as they are, after those lines, and curses neither repaints
// nor moves the cursor. The editor's screen is apart from the terminal's lines.
bool pipe_shares_terminal() {
    return output_piped && !runtime::screen_apart && (!screen_drawn || piped_since_drawn) &&
           terminal_descriptor() >= 0;
}

int text_in_pipe() {
    int count = 0;
    return ioctl(fileno(stdout), FIONREAD, &count) == 0 ? count : 0;
}

// Whether the terminal's cursor is left where the pipe's text, or the library's messages after it, have
// taken it, when the run ends: curses would move it to the bottom line, which may be above that text. Where
// the program has drawn since, the screen ends as ever.
bool ends_after_pipe() { return pipe_shares_terminal() && (!screen_drawn || piped_last); }

// Gives the program at the other end of the pipe time to take what is in it, and so to pass it on to the
// terminal before what is written there directly. What has only just gone into the pipe may have been taken
// and not yet passed on. A reader that takes nothing for a while is not waited for again.
void let_pipe_drain(bool just_written) {
    constexpr int MOST_PAUSES = 100;
    constexpr timespec PAUSE{.tv_sec = 0, .tv_nsec = 1'000'000};
    bool waited = just_written || __fpending(stdout) > 0;
    std::fflush(stdout);
    if (pipe_unread) return;
    for (int pauses = 0; text_in_pipe() > 0; ++pauses) {
        if (pauses == MOST_PAUSES) {
            pipe_unread = true;
            return;
        }
        waited = true;
        nanosleep(&PAUSE, nullptr);
    }
    if (waited) nanosleep(&PAUSE, nullptr);
}

// Shows the exit prompt where the key is awaited. Standard error gets it as ever; when that is a file, the
// terminal shows it too. On a screen that curses has not drawn yet, it follows what is there.
void show_exit_prompt() {
    if (!goes_to_screen(stderr)) {
        runtime::screen_output(stderr, runtime::EXIT_PROMPT);
        if (is_pipe(stderr)) return;
        std::fflush(stderr);
    }
    if (screen_drawn && !pipe_shares_terminal()) {
        runtime::screen_output(nullptr, runtime::EXIT_PROMPT);
    } else if (const int descriptor = terminal_descriptor(); descriptor >= 0) {
        if (output_piped) let_pipe_drain(true);
        write_all(descriptor, runtime::EXIT_PROMPT);
    }
}

// Where a prompt goes that standard error does not show on the terminal. A dumb terminal has no screen, but
// shows text all the same.
int prompt_descriptor() {
    if (!terminal_is_dumb()) return terminal_descriptor();
    if (isatty(STDERR_FILENO)) return -1;
    for (const int descriptor : {STDOUT_FILENO, STDIN_FILENO}) {
        if (isatty(descriptor)) return descriptor;
    }
    return -1;
}

}  // namespace

void show_wait_prompt() {
    constexpr std::string_view WAIT_PROMPT = "\nPress Enter\n";
    if (goes_to_screen(stderr) || is_pipe(stderr) || !isatty(STDIN_FILENO)) return;
    if (types_on_screen() && curses_has_terminal()) {
        runtime::screen_output(nullptr, WAIT_PROMPT);
    } else if (const int descriptor = prompt_descriptor(); descriptor >= 0) {
        write_all(descriptor, WAIT_PROMPT);
    }
}

namespace {

// The cursor stays: another process may be writing where it is.
bool bottom_line_holds_text() {
    const ScreenPlace cursor = cursor_place();
    bool found = false;
    for (int column = 0; column < COLS && !found; ++column) {
        found = read_cell({LINES, column + 1}).character != ' ';
    }
    move_cursor(cursor);
    return found;
}

// Curses leaves the cursor on the bottom line and clears that line, and the shell goes on there. So text
// there is first moved up a line, as the shell's next line would move it on a terminal that simply scrolls.
void make_room_for_the_shell() {
    if (!curses_is_active() || runtime::screen_apart || ends_after_pipe() || !bottom_line_holds_text())
        return;
    const bool scrolls = is_scrollok(stdscr);
    scrollok(stdscr, true);
    wscrl(stdscr, 1);
    scrollok(stdscr, scrolls);
}

// Curses turns off the terminal's translation of a line end into a return and a line feed, but another
// process may be writing lines to the same terminal, through a pipe that the program's output goes into.
// In its newline mode curses never moves the cursor with a bare line feed, so it does not need that off.
void keep_line_ends() {
    termios modes{};
    const int descriptor = terminal_descriptor();
    if (descriptor < 0 || tcgetattr(descriptor, &modes) != 0) return;
    if ((modes.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR)) return;
    modes.c_oflag |= OPOST | ONLCR;
    tcsetattr(descriptor, TCSADRAIN, &modes);
    def_prog_mode();
}

// What the farewell was last made for.
struct Situation {
    int terminal;
    bool active;
    bool drawn;
    bool apart;
    int lines;
    bool operator==(const Situation&) const = default;
};
std::optional<Situation> prepared;

// Ready for an end that cannot wait for the normal one. Made again only when what it depends on has changed.
void prepare_farewell() {
    const int terminal = runtime::have_console ? terminal_descriptor() : -1;
    // A screen whose last text came through a pipe ends where that text left the cursor.
    const Situation now{terminal, terminal >= 0 && curses_is_active(), screen_drawn && !ends_after_pipe(),
                        runtime::screen_apart, LINES};
    if (std::exchange(prepared, now) == now) return;
    if (terminal < 0) {
        set_farewell(-1, {}, false);
    } else {
        set_farewell(terminal, farewell_bytes(now.active, now.drawn, now.lines), now.active);
    }
}

void give_screen_back() {
    screen_gives_terminal_back();
    prepared.reset();
}

}  // namespace

void start_terminal() {
    screen_takes_terminal(terminal_descriptor());
    if (stdscr == nullptr) {
        open_curses();
        start_colors();
    } else {
        wrefresh(stdscr);
    }
    // After curses has put its own handlers in place, where it does so only over the default ones.
    guard_screen_endings();
    set_escdelay(0);
    cbreak();
    noecho();
    scrollok(stdscr, false);
    intrflush(stdscr, false);
    keypad(stdscr, true);
    nodelay(stdscr, true);
    keep_line_ends();
    prepare_farewell();
}

bool curses_is_active() { return runtime::have_console && !isendwin(); }

int keyboard_descriptor() { return fileno(curses_input); }

bool curses_has_terminal() { return terminal_descriptor() >= 0; }

void claim_screen() {
    const bool was_piped_last = std::exchange(piped_last, false);
    if (std::exchange(screen_drawn, true)) {
        if (was_piped_last) prepare_farewell();
        return;
    }
    // What is still on its way through the pipe reaches the terminal after curses has cleared it.
    piped_since_drawn = output_piped && (__fpending(stdout) > 0 || text_in_pipe() > 0);
    clearok(curscr, true);
    leaveok(stdscr, false);
    home_cursor(terminal_descriptor());
    prepare_farewell();
}

ScreenPlace terminal_size() {
    winsize size{};
    const int descriptor = terminal_descriptor();
    if (descriptor >= 0 && ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resizeterm(size.ws_row, size.ws_col);
    }
    // Curses takes the terminal to show nothing it knows after a resize, and would clear and repaint it all,
    // over text that it did not draw there.
    if (!screen_drawn || pipe_shares_terminal()) clearok(curscr, false);
    prepare_farewell();
    return {LINES, COLS};
}

bool goes_to_screen(std::FILE* standard_stream) {
    if (standard_stream == stdout) return out_to_screen;
    // The report that memory has run out must not need memory for curses.
    return err_to_screen && (runtime::have_console || !runtime::low_on_space);
}

void passed_screen() {
    if (!screen_drawn || !output_piped) return;
    piped_since_drawn = true;
    if (!std::exchange(piped_last, true)) prepare_farewell();
}

bool draws_messages() {
    if (goes_to_screen(stderr) && !pipe_shares_terminal()) return true;
    if (output_piped && isatty(fileno(stderr))) let_pipe_drain(false);
    return false;
}

bool types_on_screen() { return curses_is_active() && !pipe_shares_terminal(); }

}  // namespace platform

namespace runtime {

void InitInOut() {
    platform::output_piped = isatty(STDOUT_FILENO) == 0 && platform::is_pipe(stdout);
    if (platform::terminal_is_dumb()) return;
    platform::in_from_keyb = isatty(STDIN_FILENO);
    platform::out_to_screen = isatty(STDOUT_FILENO);
    platform::err_to_screen = isatty(STDERR_FILENO);
}

bool input_is_keyboard() { return platform::in_from_keyb; }

void EndGraphics() {
    if (!platform::curses_is_active()) return;
    wrefresh(stdscr);
    endwin();
}

// A screen that is kept apart stays so while a command runs, and what the command shows appears there. So
// curses does not leave it as it ends here, nor enter it again when it draws after the command. Meanwhile it
// may leave it, so that a signal that ends the run gives the terminal's own lines back.
void suspend_screen() {
    if (!platform::curses_is_active()) return;
    finish_character();
    // What the command writes goes into the same pipe.
    platform::passed_screen();
    if (platform::pipe_shares_terminal()) {
        platform::suspend_unseen(platform::curses_output);
    } else {
        if (screen_apart) platform::hold_screen_switches();
        EndGraphics();
        if (screen_apart) platform::release_switch_back();
    }
    platform::prepare_farewell();
}

void resume_screen() {
    if (!have_console) return;
    if (platform::pipe_shares_terminal()) {
        platform::resume_unseen(platform::curses_output);
    } else {
        if (platform::screen_drawn) redrawwin(stdscr);
        wrefresh(stdscr);
        if (screen_apart) platform::release_screen_switches();
    }
    platform::prepare_farewell();
}

void close_screen(int /*status*/) {
    if (platform::curses_is_active()) finish_character();
    platform::close_mouse();
    if (have_console && platform::needs_exit_prompt()) {
        platform::show_exit_prompt();
        get_key(true);
    }
    platform::make_room_for_the_shell();
    if ((platform::screen_drawn && !platform::ends_after_pipe()) || !platform::curses_is_active()) {
        EndGraphics();
    } else {
        platform::leave_undrawn_screen(platform::terminal_descriptor());
    }
    platform::give_screen_back();
}

object free_console() {
    // The screen that would show them is going.
    if (platform::curses_is_active()) finish_character();
    EndGraphics();
    platform::give_screen_back();
    have_console = false;
    return 1;
}

}  // namespace runtime
