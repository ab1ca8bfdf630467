// The text screen and the keyboard. The screen starts on first use, so a program that only works on files
// and pipes never touches the terminal. Lines and columns count from 1.
#pragma once

#include <cstdio>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

constexpr int NO_KEY = -1;

extern bool have_console;  // the screen is started
extern int line_max;
extern int col_max;

void InitInOut();

// What a program shows stays on the terminal when it has ended. The editor's screen is instead kept apart
// from the terminal's own lines, where the terminal can do that, and they come back as they were when it
// ends. To be called before the screen starts.
void keep_screen_apart();

// The editor shows each byte of its text in a cell of its own. A terminal that reads UTF-8 takes a byte from
// 128 up as part of a character instead: alone it is drawn as nothing, and with its neighbours in fewer cells
// than there are bytes. From now on such a terminal is sent a mark of one cell in its place.
void mark_foreign_bytes();

void show_console();
void EndGraphics();

// Text for a standard stream that is the terminal, or for the null stream, goes to the screen; any other
// text goes to its stream, byte for byte.
void screen_output(std::FILE* stream, std::string_view text);

void ClearScreen();
void Position(object line, object column);

// One key without echo. NO_KEY when none is ready or, while waiting, when the input has ended. What the
// program wrote to standard output is written out first. A change of the terminal's size is no key.
int get_key(bool wait);

// Waits for a key as get_key does, and starts the screen. Where the terminal tells of a change of its size,
// that ends the wait too, with the key code 410.
int await_key_or_resize();

// From now on Ctrl-C, Ctrl-\ and Ctrl-Z are keys like any other, and no key ends or stops the process. Shell
// commands can still be interrupted and stopped.
void disarm_interrupt_keys();

// Whether standard input is read with read_keyboard and not from its stream.
bool input_is_keyboard();

// The next character of typed input, with echo and line editing, or -1 at its end.
int read_keyboard();

// What happens to the screen around a shell command, and at the end of a run with this status.
void suspend_screen();
void resume_screen();
void close_screen(int status);

// Machine services.
object Graphics_Mode(object mode);
object Cursor(object style);
object Wrap(object flag);
object Scroll(object amount_top_bottom);
object SetTColor(object color);
object SetBColor(object color);
object TextRows(object rows);
object Video_config();
object GetPosition();
object GetScreenChar(object line_column);
object PutScreenChar(object line_column_cells);
object GetMouse();
object free_console();

}  // namespace runtime
