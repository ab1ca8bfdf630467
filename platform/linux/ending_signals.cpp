// The terminal given back however the process ends. Curses and the key reader change the terminal's modes and
// switch its keypad, and a normal end undoes that. A fault, or a signal that ends the process, does the same
// with calls that are safe in a signal handler, so everything that it needs is made ready beforehand.
//
// Curses has its own handler for an interrupt and for a request to terminate: it ends the screen and exits
// with status 1. Where it holds the terminal, that handler still does the work. Where it does not, because
// the screen has stepped aside for a shell command or there is no terminal to draw on, the terminal is given
// back here first. A stop while a key is read without curses gives the key reader's modes back too, and a
// continue sets them again, since the shell may have put its own in place meanwhile. Curses sets its own
// again after a stop that it handled, but not after one from elsewhere, so a continue is noted for it.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include "curses_screen.h"
#include "runtime/platform.h"

namespace platform {
namespace {

struct SavedModes {
    termios modes{};
    int descriptor = -1;
    volatile std::sig_atomic_t saved = 0;
};

SavedModes screen_modes;     // from before the screen took the terminal
SavedModes key_modes;        // from before a key was read without curses
termios single_key_modes{};  // what that key wait set

// One copy is rewritten while a handler may still read the other.
constexpr std::size_t FAREWELL_BYTES = 512;
struct Farewell {
    std::array<char, FAREWELL_BYTES> bytes{};
    std::size_t size = 0;
    int descriptor = -1;
    bool curses_sends_it = false;
};
std::array<Farewell, 2> farewells;
volatile std::sig_atomic_t farewell_now = 0;
volatile std::sig_atomic_t farewell_sent = 0;

// Curses has handlers for the interrupt and the request to terminate only: the others, the quit key's among
// them, end the process by their signal.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGPIPE, SIGINT, SIGQUIT, SIGTERM};
volatile std::sig_atomic_t continued = 0;

using Handler = void (*)(int);

struct Guard {
    struct sigaction previous {};
    bool installed = false;
};
std::array<Guard, NSIG> guards;

// The handlers that curses installed in place of the default ones. Those stand for the default here.
std::array<Handler, NSIG> curses_handlers{};
std::array<bool, NSIG> default_before_curses{};

int ending_guards = 0;  // the screen, and a key wait
bool screen_guarded = false;

void put_modes_back(SavedModes& saved) {
    if (saved.saved == 0) return;
    tcsetattr(saved.descriptor, TCSANOW, &saved.modes);
    saved.saved = 0;
}

void save_modes(SavedModes& saved, int descriptor, const termios& modes) {
    saved.descriptor = descriptor;
    saved.modes = modes;
    std::atomic_signal_fence(std::memory_order_release);
    saved.saved = 1;
}

bool is_handler(Handler handler) { return handler != SIG_DFL && handler != SIG_IGN; }

void end_by(int signal_number);
void stop_during_key_wait(int signal_number);
void continue_key_wait(int signal_number);

// Only over what the signal would do by default: a program's own choice stays, and so does a signal that was
// ignored when the process started.
void guard(int signal_number, Handler handler) {
    Guard& guard = guards[signal_number];
    if (guard.installed) return;
    struct sigaction now {};
    if (sigaction(signal_number, nullptr, &now) != 0) return;
    const bool by_default = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL;
    const bool by_curses = (now.sa_flags & SA_SIGINFO) == 0 && is_handler(now.sa_handler) &&
                           now.sa_handler == curses_handlers[signal_number];
    if (!by_default && !by_curses) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int ending : ENDING_SIGNALS) sigaddset(&action.sa_mask, ending);
    action.sa_flags = SA_RESTART;
    guard.previous = now;
    guard.installed = sigaction(signal_number, &action, nullptr) == 0;
}

void unguard(int signal_number) {
    Guard& guard = guards[signal_number];
    if (!guard.installed) return;
    sigaction(signal_number, &guard.previous, nullptr);
    guard.installed = false;
}

void take_ending_guard() {
    if (ending_guards++ == 0) {
        for (const int signal_number : ENDING_SIGNALS) guard(signal_number, end_by);
        guard(SIGCONT, continue_key_wait);
    }
}

void drop_ending_guard() {
    if (ending_guards == 0 || --ending_guards > 0) return;
    for (const int signal_number : ENDING_SIGNALS) unguard(signal_number);
    unguard(SIGCONT);
}

void take_default_action(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    raise(signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Ends the process as it would have ended without this handler, by the same signal or with the same status.
void end_by(int signal_number) {
    const Farewell& farewell = farewells[farewell_now];
    const Handler before = guards[signal_number].previous.sa_handler;
    if (is_handler(before) && farewell.curses_sends_it) {
        put_modes_back(key_modes);
    } else {
        give_terminal_back();
    }
    if (is_handler(before)) before(signal_number);
    take_default_action(signal_number);
}

// Only a process in the foreground may set the terminal's modes; one in the background would be stopped.
void continue_key_wait(int /*signal_number*/) {
    const int saved_errno = errno;
    if (key_modes.saved != 0 && tcgetpgrp(key_modes.descriptor) == getpgrp()) {
        tcsetattr(key_modes.descriptor, TCSANOW, &single_key_modes);
    }
    continued = 1;
    errno = saved_errno;
}

// The system does not stop a process that no shell would continue; the wait then simply goes on.
void stop_during_key_wait(int signal_number) {
    const int saved_errno = errno;
    if (key_modes.saved != 0) tcsetattr(key_modes.descriptor, TCSANOW, &key_modes.modes);
    struct sigaction ours {};
    sigaction(signal_number, nullptr, &ours);
    take_default_action(signal_number);
    sigaction(signal_number, &ours, nullptr);
    continue_key_wait(SIGCONT);
    errno = saved_errno;
}

}  // namespace

void give_terminal_back() {
    put_modes_back(key_modes);
    const Farewell& farewell = farewells[farewell_now];
    if (farewell_sent == 0 && farewell.descriptor >= 0) {
        farewell_sent = 1;
        write_all(farewell.descriptor, {farewell.bytes.data(), farewell.size});
    }
    put_modes_back(screen_modes);
}

void note_signals_before_curses() {
    static bool noted = false;
    if (std::exchange(noted, true)) return;
    for (const int signal_number : {SIGINT, SIGTERM, SIGTSTP}) {
        struct sigaction now {};
        default_before_curses[signal_number] = sigaction(signal_number, nullptr, &now) == 0 &&
                                               (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL;
    }
}

void note_signals_of_curses() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGTSTP}) {
        struct sigaction now {};
        if (!default_before_curses[signal_number] || curses_handlers[signal_number] != nullptr) continue;
        if (sigaction(signal_number, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
            is_handler(now.sa_handler)) {
            curses_handlers[signal_number] = now.sa_handler;
        }
    }
}

void screen_takes_terminal(int descriptor) {
    termios modes{};
    if (descriptor >= 0 && screen_modes.saved == 0 && tcgetattr(descriptor, &modes) == 0) {
        save_modes(screen_modes, descriptor, modes);
    }
}

void guard_screen_endings() {
    if (!std::exchange(screen_guarded, true)) take_ending_guard();
}

void screen_gives_terminal_back() {
    set_farewell(-1, {}, false);
    screen_modes.saved = 0;
    if (std::exchange(screen_guarded, false)) drop_ending_guard();
}

void set_farewell(int descriptor, std::string_view bytes, bool curses_sends_it) {
    Farewell& next = farewells[1 - farewell_now];
    next.size = std::min(bytes.size(), FAREWELL_BYTES);
    std::copy_n(bytes.begin(), next.size, next.bytes.begin());
    next.descriptor = next.size > 0 ? descriptor : -1;
    next.curses_sends_it = curses_sends_it;
    std::atomic_signal_fence(std::memory_order_release);
    farewell_now = 1 - farewell_now;
}

void key_wait_takes_terminal(int descriptor, const termios& usual, const termios& wanted) {
    take_ending_guard();
    guard(SIGTSTP, stop_during_key_wait);
    single_key_modes = wanted;
    save_modes(key_modes, descriptor, usual);
    tcsetattr(descriptor, TCSANOW, &wanted);
}

void key_wait_gives_terminal_back(int when) {
    if (key_modes.saved != 0) tcsetattr(key_modes.descriptor, when, &key_modes.modes);
    key_modes.saved = 0;
    unguard(SIGTSTP);
    drop_ending_guard();
}

bool has_continued() {
    const bool answer = continued != 0;
    continued = 0;
    return answer;
}

}  // namespace platform
