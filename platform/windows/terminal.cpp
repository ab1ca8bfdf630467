// Creating and releasing the console. The program has none until it first shows or reads something.
#include "runtime/terminal.h"

#include "console.h"
#include "runtime/screen.h"

namespace platform {

HANDLE console_output = INVALID_HANDLE_VALUE;
HANDLE console_keyboard = INVALID_HANDLE_VALUE;

namespace {

bool in_from_keyb = false;
bool out_to_screen = false;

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
    SetConsoleMode(console_keyboard, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
}

bool goes_to_screen(std::FILE* standard_stream) {
    runtime::show_console();
    return standard_stream == stderr || out_to_screen;
}

}  // namespace platform

namespace runtime {

// Where the standard streams lead is known only once there is a console.
void InitInOut() {}

bool input_is_keyboard() {
    show_console();
    return platform::in_from_keyb;
}

void EndGraphics() {
    flush_screen();
    SetConsoleMode(platform::console_output, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
}

// A shell command shares the console as it is, and may leave the cursor anywhere.
void suspend_screen() {}

void resume_screen() {
    if (have_console) screen_col = platform::cursor_place().column;
}

void close_screen(int status) {
    if (status != 0) {
        screen_output(nullptr, "\n\nPress Enter...\n");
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
