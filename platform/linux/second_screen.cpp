// The terminal's second screen. Where the terminal has one, curses switches to it when it starts and back
// when it ends, and so around every shell command, and whatever was drawn there is gone with the switch back.
// A program's screen is never switched, so that what it showed is still there when it has ended. A screen
// that is kept apart, the editor's, stays on the second screen from its start to its end, shell commands
// included, and the terminal's own lines come back whole at the end.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "curses_screen.h"
#include "runtime/terminal.h"

// Last, because it names every capability with a macro.
#include <term.h>

namespace platform {
namespace {

constexpr int FIRST_PRIVATE_DESCRIPTOR = STDERR_FILENO + 1;
constexpr std::size_t READ_CHUNK = 512;

// The switches that curses would make, while they are held back from it.
char* held_enter = nullptr;
char* held_leave = nullptr;

// A capability that the terminal lacks is a null pointer, or a cancelled one.
bool is_present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

std::string read_all(int descriptor) {
    std::string bytes;
    char chunk[READ_CHUNK];
    for (;;) {
        const ssize_t count = read(descriptor, chunk, sizeof chunk);
        if (count > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return bytes;
        }
    }
}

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

// Curses keeps back what it writes while it starts, the switch first, and writes it all with write(2) on
// its stream's descriptor. So that descriptor is lent a pipe while curses empties its buffer, and what comes
// through goes on to the terminal without the switch. Tells whether the switch was taken out.
bool drop_pending_switch(int descriptor, std::string_view enter) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
    const auto [pipe_output, pipe_input] = pipe_ends;
    const int terminal = fcntl(descriptor, F_DUPFD_CLOEXEC, FIRST_PRIVATE_DESCRIPTOR);
    if (terminal >= 0 && dup3(pipe_input, descriptor, O_CLOEXEC) >= 0) {
        doupdate();
        dup3(terminal, descriptor, O_CLOEXEC);
    }
    close(pipe_input);
    std::string pending = read_all(pipe_output);
    close(pipe_output);
    if (terminal >= 0) close(terminal);
    const std::size_t at = pending.find(enter);
    if (at != std::string::npos) pending.erase(at, enter.size());
    write_all(descriptor, pending);
    return at != std::string::npos;
}

}  // namespace

void take_screen_switches(std::FILE* output) {
    if (runtime::screen_apart || !is_present(enter_ca_mode)) return;
    hold_screen_switches();
    // A switch that has gone out all the same is undone at the end, as curses would.
    if (!drop_pending_switch(fileno(output), held_enter)) release_screen_switches();
    held_enter = held_leave = nullptr;
}

void hold_screen_switches() {
    held_enter = std::exchange(enter_ca_mode, nullptr);
    held_leave = std::exchange(exit_ca_mode, nullptr);
}

void release_screen_switches() {
    enter_ca_mode = held_enter;
    exit_ca_mode = held_leave;
}

}  // namespace platform
