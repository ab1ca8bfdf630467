// The terminal's second screen. Where the terminal has one, curses switches to it when it starts and back
// when it ends, and so around every shell command, and whatever was drawn there is gone with the switch back.
// A program's screen is never switched, so that what it showed is still there when it has ended. A screen
// that is kept apart, the editor's, stays on the second screen from its start to its end, shell commands
// included, and the terminal's own lines come back whole at the end.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "curses_screen.h"
#include "platform_streams.h"
#include "runtime/terminal.h"

// Last, because it names every capability with a macro.
#include <term.h>

namespace platform {
namespace {

constexpr int FIRST_PRIVATE_DESCRIPTOR = STDERR_FILENO + 1;

// The switches that curses would make, while they are held back from it.
char* held_enter = nullptr;
char* held_leave = nullptr;

// A capability that the terminal lacks is a null pointer, or a cancelled one.
bool is_present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The wide curses reads a copy of the terminal's description of its own, which the names of term.h do not
// reach. In that copy a switch is held back by making it empty.
struct OwnCopy {
    const char* name;
    char first = '\0';  // of the switch while it is held back
};
OwnCopy own_enter{"smcup"};
OwnCopy own_leave{"rmcup"};

void empty(OwnCopy& own) {
    char* text = tigetstr(own.name);
    if (!is_present(text) || *text == '\0') return;
    own.first = std::exchange(*text, '\0');
}

void refill(OwnCopy& own) {
    char* text = tigetstr(own.name);
    if (is_present(text) && *text == '\0') *text = std::exchange(own.first, '\0');
}

std::string collected;

int collect(int byte) {
    collected.push_back(static_cast<char>(byte));
    return byte;
}

// The bytes that curses writes for a capability, padding included.
std::string expanded(const char* capability) {
    collected.clear();
    if (is_present(capability)) tputs(capability, 1, collect);
    return std::exchange(collected, {});
}

std::string read_all(int descriptor) {
    std::string bytes;
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return bytes;
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    bytes.resize(done);
    return bytes;
}

bool lend(int from, int to) {
    while (dup3(from, to, O_CLOEXEC) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Lends the descriptor the stand-in's file while the action runs, and then gives it its own back. Tells
// whether it could; if not, the action has not run.
template <typename Action>
bool while_lent(int descriptor, int stand_in, Action action) {
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, FIRST_PRIVATE_DESCRIPTOR);
    const bool lent = own >= 0 && lend(stand_in, descriptor);
    if (lent) {
        action();
        lend(own, descriptor);
    }
    if (own >= 0) close(own);
    return lent;
}

// A file that may only grow so far would end the process with a signal instead of filling up.
bool files_may_grow() {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

// Curses keeps back what it writes while it starts, the switch first, and writes it all with write(2) on
// its stream's descriptor. So that descriptor is lent a file in memory while curses empties its buffer: a
// file never makes curses wait, as a pipe that nothing reads yet would once it is full. What comes through
// goes on to the terminal without the switch. Tells whether the descriptor could be lent; when it could not,
// curses has written nothing.
bool drop_pending_switch(int descriptor, const char* enter, const char* leave) {
    if (!files_may_grow()) return false;
    const int memory = memfd_create("screen start", MFD_CLOEXEC);
    if (memory < 0) return false;
    // Padding is written at once, so that a padded switch has gone out while curses started. Then the switch
    // back goes first, before anything is drawn. These are expanded while the descriptor is lent, where what
    // curses may write while it pads cannot reach the terminal.
    std::string switch_to;
    std::string switch_back;
    const bool lent = while_lent(descriptor, memory, [&] {
        switch_to = expanded(enter);
        switch_back = expanded(leave);
        doupdate();
    });
    if (lent) {
        std::string pending = read_all(memory);
        const std::size_t at = pending.find(switch_to);
        if (at != std::string::npos) {
            pending.erase(at, switch_to.size());
        } else {
            pending.insert(0, switch_back);
        }
        write_all(descriptor, pending);
    }
    close(memory);
    return lent;
}

// Does what curses does, but what it writes meanwhile goes nowhere. Tells whether it could; if not, curses
// has done nothing. The terminal's modes, which curses sets on the same descriptor, are left to the caller.
bool unseen(std::FILE* output, int (*action)()) {
    const int nothing = open(NULL_DEVICE, O_WRONLY | O_CLOEXEC);
    if (nothing < 0) return false;
    const bool lent = while_lent(fileno(output), nothing, action);
    close(nothing);
    return lent;
}

int refresh_screen() { return wrefresh(stdscr); }

}  // namespace

void write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return;
        }
    }
}

void take_screen_switches(std::FILE* output) {
    if (runtime::screen_apart || !is_present(enter_ca_mode)) return;
    hold_screen_switches();
    // Where the switch cannot be taken out, curses makes both, as it would anyway.
    if (!drop_pending_switch(fileno(output), held_enter, held_leave)) release_screen_switches();
    held_enter = held_leave = nullptr;
}

// As it starts, curses resets the scrolling region, which takes the cursor to the top left corner. The
// terminal puts it back where it was, if it can, until curses draws. Putting it back also gives back the
// character sets that were in force when it was saved, so the line-drawing set that curses chose as it
// started is chosen again.
void start_in_place(std::FILE* output) {
    const std::string back = expanded(restore_cursor);
    const bool returns = !back.empty() && is_present(save_cursor);
    if (returns) write_all(fileno(output), expanded(save_cursor));
    take_screen_switches(output);
    doupdate();
    if (returns) write_all(fileno(output), back + expanded(ena_acs));
}

void hold_screen_switches() {
    held_enter = std::exchange(enter_ca_mode, nullptr);
    held_leave = std::exchange(exit_ca_mode, nullptr);
    empty(own_enter);
    empty(own_leave);
}

void release_screen_switches() {
    enter_ca_mode = held_enter;
    refill(own_enter);
    release_switch_back();
}

void release_switch_back() {
    exit_ca_mode = held_leave;
    refill(own_leave);
}

// A terminal that can do neither is left where it is.
void home_cursor(int terminal) {
    std::string home;
    if (is_present(cursor_home)) {
        home = expanded(cursor_home);
    } else if (is_present(cursor_address)) {
        home = expanded(tgoto(cursor_address, 0, 0));
    }
    if (terminal >= 0) write_all(terminal, home);
}

// Curses takes the cursor to the bottom line as it lets go of the terminal, and clears the terminal and
// repaints it as it takes it back, and there is no asking it not to.
void suspend_unseen(std::FILE* output) {
    if (!unseen(output, endwin)) endwin();
    leave_undrawn_screen(fileno(output));
}

void resume_unseen(std::FILE* output) {
    if (!unseen(output, refresh_screen)) {
        wrefresh(stdscr);
        return;
    }
    reset_prog_mode();
    write_all(fileno(output), expanded(keypad_xmit));
}

// Curses takes the cursor to the start of the bottom line as it ends, puts the attributes, the cursor and the
// keypad back as they were, and leaves a second screen that it switched to. A screen that has stepped aside
// for a shell command has done all that already, but for the switch back from a screen that is kept apart.
std::string farewell_bytes(bool curses_active, bool drawn, int bottom_line) {
    std::string bytes;
    if (curses_active) {
        if (drawn) {
            if (is_present(cursor_address)) bytes += expanded(tgoto(cursor_address, 0, bottom_line - 1));
            bytes += expanded(exit_attribute_mode) + expanded(orig_pair) + expanded(cursor_normal);
        }
        bytes += expanded(keypad_local);
    }
    if ((curses_active && drawn) || runtime::screen_apart) bytes += expanded(exit_ca_mode);
    return bytes;
}

// Curses would take the cursor to the bottom line as it ends, where its screen would have it, and blank that
// line. So only the keypad's mode and the terminal's own modes are put back.
void leave_undrawn_screen(int terminal) {
    if (terminal >= 0) write_all(terminal, expanded(keypad_local));
    reset_shell_mode();
}

}  // namespace platform
