// Creating and releasing the console. The program has none until it first shows or reads something.
#include "runtime/terminal.h"

#include "console.h"
#include "runtime/platform.h"
#include "runtime/screen.h"

namespace platform {

// The console is where every prompt goes.
void await_enter() { runtime::read_keyboard(); }
void show_wait_prompt() {}

// The console's modes belong to the console, which the system takes back with the process however it ends.
void give_terminal_back() {}

HANDLE console_output = INVALID_HANDLE_VALUE;
HANDLE console_keyboard = INVALID_HANDLE_VALUE;

namespace {

bool in_from_keyb = false;
bool out_to_screen = false;
bool interrupt_keys_disarmed = false;

void set_input_mode(bool interrupts) {
    SetConsoleMode(console_keyboard,
                   (interrupts ? ENABLE_PROCESSED_INPUT : 0) | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
}

// An interrupt that is meant for a shell command reaches every process of the console.
BOOL WINAPI survive_interrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// A handle of our own stays valid when the program closes a standard stream.
HANDLE open_device(const char* name) {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

void close_device(HANDLE& device) {
    if (device != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(device, INVALID_HANDLE_VALUE));
}

bool is_screen_buffer(HANDLE handle) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    return GetConsoleScreenBufferInfo(handle, &info);
}

bool is_keyboard(HANDLE handle) {
    INPUT_RECORD record;
    DWORD count = 0;
    return PeekConsoleInputA(handle, &record, 1, &count);
}

}  // namespace

void start_terminal() {
    AllocConsole();
    console_output = open_device("CONOUT$");
    console_keyboard = open_device("CONIN$");
    out_to_screen = is_screen_buffer(GetStdHandle(STD_OUTPUT_HANDLE));
    in_from_keyb = is_keyboard(GetStdHandle(STD_INPUT_HANDLE));
    set_input_mode(true);
}

bool goes_to_screen(std::FILE* standard_stream) {
    runtime::show_console();
    return standard_stream == stderr || out_to_screen;
}

// Nothing but the program's own text reaches the console.
void passed_screen() {}

bool draws_messages() { return true; }

}  // namespace platform

namespace runtime {

// Where the standard streams lead is known only once there is a console.
void InitInOut() {}

bool input_is_keyboard() {
    show_console();
    return platform::in_from_keyb;
}

void disarm_interrupt_keys() {
    show_console();
    platform::interrupt_keys_disarmed = true;
    SetConsoleCtrlHandler(platform::survive_interrupt, TRUE);
    platform::set_input_mode(false);
}

void EndGraphics() {
    suspend_screen();
    SetConsoleMode(platform::console_output, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
}

// A shell command shares the console as it is, and may leave the cursor anywhere.
void suspend_screen() {
    if (platform::interrupt_keys_disarmed) platform::set_input_mode(true);
}

void resume_screen() {
    if (platform::interrupt_keys_disarmed) platform::set_input_mode(false);
    if (have_console) screen_col = platform::cursor_place().column;
}

void close_screen(int status) {
    if (status != 0) {
        screen_output(stderr, EXIT_PROMPT);
        read_keyboard();
    }
    EndGraphics();
}

object free_console() {
    if (std::exchange(have_console, false)) {
        platform::close_device(platform::console_output);
        platform::close_device(platform::console_keyboard);
        FreeConsole();
    }
    return 1;
}

}  // namespace runtime
