// The terminal's second screen. Where the terminal has one, curses switches to it when it starts and back
// when it ends, and so around every shell command, and whatever was drawn there is gone with the switch. So
// the switches are made here instead. A program's screen never leaves the terminal's own lines, and what it
// showed is still there when it has ended. A screen that is kept apart, the editor's, is on the second
// screen from its start to its end, shell commands included, so that the lines from before come back whole.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "curses_screen.h"
#include "runtime/terminal.h"

// Last, because it names every capability with a macro.
#include <term.h>

namespace platform {
namespace {

constexpr int FIRST_PRIVATE_DESCRIPTOR = STDERR_FILENO + 1;
constexpr std::size_t READ_CHUNK = 512;

std::FILE* switch_output = nullptr;
std::string enter_switch;  // empty where the terminal has no second screen
std::string leave_switch;
bool on_second_screen = false;

// A capability that the terminal lacks is a null pointer, or a cancelled one.
std::string capability_text(const char* capability) {
    const bool present = capability != nullptr && capability != reinterpret_cast<const char*>(-1);
    return present ? capability : "";
}

int put_switch_byte(int byte) { return std::putc(byte, switch_output); }

void send(const std::string& sequence) {
    tputs(sequence.c_str(), 1, put_switch_byte);
    std::fflush(switch_output);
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
// through goes on to the terminal without the switch. Tells whether the switch was held back.
bool drop_pending_switch(int descriptor) {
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
    const std::size_t at = pending.find(enter_switch);
    if (at != std::string::npos) pending.erase(at, enter_switch.size());
    write_all(descriptor, pending);
    return at != std::string::npos;
}

}  // namespace

void take_screen_switches(std::FILE* output) {
    switch_output = output;
    enter_switch = capability_text(enter_ca_mode);
    leave_switch = capability_text(exit_ca_mode);
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;
    if (enter_switch.empty()) return;
    // A switch that could not be held back has gone out, and is undone at the end, as curses would.
    on_second_screen = runtime::screen_apart || !drop_pending_switch(fileno(output));
}

void leave_second_screen() {
    if (!on_second_screen) return;
    send(leave_switch);
    on_second_screen = false;
}

void return_to_second_screen() {
    if (on_second_screen || !runtime::screen_apart || enter_switch.empty()) return;
    send(enter_switch);
    on_second_screen = true;
}

}  // namespace platform
