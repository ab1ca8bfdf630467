// Keys and typed lines. Keys come straight from the console's input records, because the C runtimes disagree
// on the codes of the extended keys. A key without a character is 256 plus its classic PC scan code.
#include <algorithm>
#include <cstdio>
#include <string>

#include "console.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace platform {
namespace {

using runtime::NO_KEY;

constexpr int ESCAPE_KEY = 27;
constexpr int EXTENDED = 256;
constexpr int KEYPAD_ENTER = EXTENDED + 28;
constexpr int ARROW_LEFT = EXTENDED + 75;
constexpr char END_OF_INPUT_KEY = 26;  // Ctrl-Z
constexpr int LAST_TEXT_KEY = 127;

constexpr DWORD CONTROL_PRESSED = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD ALT_PRESSED = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// A run of virtual keys, and the scan codes of its first key.
struct ExtendedKeys {
    WORD first, last;
    int plain, shift, control, alt;
};

// clang-format off
constexpr ExtendedKeys EXTENDED_KEYS[] = {
    {VK_F1,     VK_F10,    59,  84,  94, 104},
    {VK_F11,    VK_F12,    87, 135, 137, 139},
    {VK_HOME,   VK_HOME,   71,  71, 119, 151},
    {VK_UP,     VK_UP,     72,  72, 141, 152},
    {VK_PRIOR,  VK_PRIOR,  73,  73, 132, 153},
    {VK_LEFT,   VK_LEFT,   75,  75, 115, 155},
    {VK_RIGHT,  VK_RIGHT,  77,  77, 116, 157},
    {VK_END,    VK_END,    79,  79, 117, 159},
    {VK_DOWN,   VK_DOWN,   80,  80, 145, 160},
    {VK_NEXT,   VK_NEXT,   81,  81, 118, 161},
    {VK_INSERT, VK_INSERT, 82,  82, 146, 162},
    {VK_DELETE, VK_DELETE, 83,  83, 147, 163},
};
// clang-format on

std::string key_line;  // what is left of the last typed line, with its line end

int first_scan_code(const ExtendedKeys& keys, DWORD state) {
    if ((state & ALT_PRESSED) != 0) return keys.alt;
    if ((state & CONTROL_PRESSED) != 0) return keys.control;
    return (state & SHIFT_PRESSED) != 0 ? keys.shift : keys.plain;
}

// NO_KEY for a record that is not the press of a key with a code.
int key_code(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return NO_KEY;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    const WORD key = event.wVirtualKeyCode;
    if (key == VK_RETURN && (event.dwControlKeyState & ENHANCED_KEY) != 0) return KEYPAD_ENTER;
    if (key == VK_ESCAPE) return ESCAPE_KEY;  // not every console gives it a character
    if (event.uChar.AsciiChar != 0) return static_cast<unsigned char>(event.uChar.AsciiChar);
    for (const ExtendedKeys& keys : EXTENDED_KEYS) {
        if (key < keys.first || key > keys.last) continue;
        return EXTENDED + first_scan_code(keys, event.dwControlKeyState) + key - keys.first;
    }
    return NO_KEY;
}

bool record_is_waiting() {
    INPUT_RECORD record;
    DWORD count = 0;
    return PeekConsoleInputA(console_keyboard, &record, 1, &count) && count > 0;
}

void erase_before_cursor() {
    const ScreenPlace previous{cursor_place().line, runtime::screen_col - 1};
    move_cursor(previous);
    write_line(" ");
    runtime::SetPosition(previous);
}

// Lets the user type and correct text on the rest of the cursor's line, and returns the key that ended it.
int key_gets(std::string& text) {
    runtime::wrap_if_full();
    runtime::screen_col = cursor_place().column;
    for (;;) {
        const int key = runtime::get_key(true);
        if (key == '\r' || key == '\n' || key == KEYPAD_ENTER || key == NO_KEY) return key;
        if ((key == '\b' || key == ARROW_LEFT) && !text.empty()) {
            erase_before_cursor();
            text.pop_back();
        } else if (key >= END_OF_INPUT_KEY && key <= LAST_TEXT_KEY &&
                   runtime::screen_col < runtime::col_max - 1) {
            text += static_cast<char>(key);
            runtime::screen_output(nullptr, std::string_view(&text.back(), 1));
        }
    }
}

}  // namespace
}  // namespace platform

namespace runtime {

int get_key(bool wait) {
    show_console();
    runtime::write_out_standard_output_quietly();  // a question must be seen before its answer
    while (wait || platform::record_is_waiting()) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputA(platform::console_keyboard, &record, 1, &count) || count == 0) break;
        if (const int key = platform::key_code(record); key != NO_KEY) return key;
    }
    return NO_KEY;
}

// The console tells of no change of its size among the keys.
int await_key_or_resize() { return get_key(true); }

int read_keyboard() {
    using platform::key_line;
    show_console();
    runtime::write_out_standard_output_quietly();
    if (key_line.empty() && platform::key_gets(key_line) != NO_KEY) key_line += '\n';
    if (key_line.empty()) return NO_KEY;
    const char c = key_line.front();
    key_line.erase(0, 1);
    return c == platform::END_OF_INPUT_KEY ? NO_KEY : c;
}

// The console's mouse is never switched on.
object GetMouse() { return -1; }

}  // namespace runtime
