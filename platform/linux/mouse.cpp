// The mouse. On the Linux console the gpm server reports events; a terminal emulator sends them among the
// keys, as KEY_MOUSE and three bytes.
#include <poll.h>

#include <optional>

#include "curses_screen.h"
#include "runtime/allocator.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

// After curses.h, whose names it uses.
#include <gpm.h>

namespace platform {
namespace {

constexpr const char* TERMINAL_MOUSE_PREFIX = "\033[M";
constexpr int TERMINAL_BIAS = ' ';  // a terminal adds this to each number, to make it printable
constexpr unsigned short EVERYTHING = 0xFFFF;

struct MouseEvent {
    int button;
    int x;
    int y;
};

std::optional<MouseEvent> mouse;
bool first_mouse = true;

int button_number(int reported) {
    switch (reported) {
    case TERMINAL_BIAS: return GPM_B_LEFT;
    case TERMINAL_BIAS + 1: return GPM_B_MIDDLE;
    case TERMINAL_BIAS + 2: return GPM_B_RIGHT;
    default: return reported;
    }
}

int Mouse_Handler(Gpm_Event* event, void* /*data*/) {
    mouse = MouseEvent{button_number(event->buttons), event->x, event->y};
    return runtime::NO_KEY;
}

void open_mouse() {
    // The library switches a terminal's reports on by writing to standard output.
    if (!goes_to_screen(stdout)) return;
    Gpm_Connect connection{};
    connection.eventMask = EVERYTHING;
    connection.maxMod = EVERYTHING;
    gpm_visiblepointer = 1;
    gpm_handler = Mouse_Handler;
    Gpm_Open(&connection, 0);
}

void poll_console_mouse() {
    pollfd server{mouse_descriptor(), POLLIN, 0};
    if (poll(&server, 1, 0) > 0) receive_console_mouse_event();
}

void poll_terminal_mouse() {
    runtime::show_console();
    // Many terminal descriptions name only a newer form of report than the one that was asked for.
    if (key_defined(TERMINAL_MOUSE_PREFIX) != KEY_MOUSE) define_key(TERMINAL_MOUSE_PREFIX, KEY_MOUSE);
    const int key = ready_key();
    if (key == KEY_MOUSE) {
        receive_terminal_mouse_event();
    } else if (key == ESCAPE_KEY) {
        EscapeKey();
    } else {
        save_key(key);
    }
}

runtime::object take_event() {
    const MouseEvent event = *std::exchange(mouse, std::nullopt);
    const int bias = event.y > TERMINAL_BIAS ? TERMINAL_BIAS : 0;
    return runtime::make_sequence({event.button, event.x - bias, event.y - bias});
}

}  // namespace

int mouse_descriptor() { return gpm_flag != 0 ? gpm_fd : -1; }

void receive_console_mouse_event() {
    Gpm_Event event;
    if (Gpm_GetEvent(&event) > 0) {
        Mouse_Handler(&event, nullptr);
    } else {
        close_mouse();
    }
}

void receive_terminal_mouse_event() {
    const MouseEvent event{button_number(ready_key()), ready_key(), ready_key()};
    if (event.y != runtime::NO_KEY) mouse = event;
}

void close_mouse() {
    if (gpm_flag != 0) Gpm_Close();
}

}  // namespace platform

namespace runtime {

object GetMouse() {
    using namespace platform;
    constexpr object NO_EVENT = -1;
    if (std::exchange(first_mouse, false)) {
        open_mouse();
        return NO_EVENT;
    }
    if (!mouse) poll_console_mouse();
    if (!mouse) poll_terminal_mouse();
    return mouse ? take_event() : NO_EVENT;
}

}  // namespace runtime
