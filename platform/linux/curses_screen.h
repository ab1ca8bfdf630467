// What the screen, the keyboard and the mouse know of each other. Curses gets streams of its own, copies of
// the standard ones, so it neither writes into redirected output nor minds a stream that the program closes.
#pragma once

#include <termios.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/terminal.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace platform {

constexpr int ESCAPE_KEY = 27;

// Whether curses holds the terminal: it is started, and not suspended for a shell command.
bool curses_is_active();

void start_colors();

// Where the terminal reads UTF-8 and the screen is to show characters, not bytes, takes the character set
// from the locale, as curses and the widths of characters need. Called before curses starts.
void choose_character_set();
void apply_character_set();  // as soon as curses has started

// Takes the switches to and from the terminal's second screen away from curses, unless the screen is kept
// apart. Called as soon as newterm has made the screen on the output stream, before curses writes anything.
void take_screen_switches(std::FILE* output);

// Does that, and keeps the cursor where it is on the terminal. Curses counts on it being in the top left
// corner, where home_cursor takes it back before curses first draws.
void start_in_place(std::FILE* output);
void home_cursor(int terminal);

// Keep curses from switching screens for a while, and then let it again: both ways, or only back.
void hold_screen_switches();
void release_screen_switches();
void release_switch_back();

// At the end of the run, gives back the terminal of a screen that curses has not drawn on, as it is.
void leave_undrawn_screen(int terminal);

// Let go of the terminal for a shell command, and take it back, leaving it as it is: the cursor where it is,
// and what it shows.
void suspend_unseen(std::FILE* output);
void resume_unseen(std::FILE* output);

// Writes all the bytes to the descriptor, or as many as it takes before it fails.
void write_all(int descriptor, std::string_view bytes);

// The descriptor from which curses reads keys.
int keyboard_descriptor();

// Whether curses has a terminal to draw on and to set the modes of.
bool curses_has_terminal();

// Called before curses draws: the terminal is cleared the first time.
void claim_screen();

// Whether a line is typed on the screen, with curses' echo, and not on the terminal as it is.
bool types_on_screen();

// The terminal's size now, in lines and columns. Curses is told of a change that it has not seen yet.
ScreenPlace terminal_size();

// The next key from curses, undecoded and past the keys that were given back, or NO_KEY when none is ready.
int ready_key();

// Gives a key back, for get_key to deliver.
void save_key(int key);

// Decodes what follows an Esc. Bytes that turn out to be no function key are given back.
int EscapeKey();

// The descriptor on which the console's mouse reports, or a negative number.
int mouse_descriptor();
void receive_console_mouse_event();

// Reads the bytes that follow KEY_MOUSE.
void receive_terminal_mouse_event();

void close_mouse();

// What a normal end sends to the terminal now: where curses holds it, what curses sends as it ends, and
// otherwise what it still needs from the screen that has stepped aside.
std::string farewell_bytes(bool curses_active, bool drawn, int bottom_line);

// For an end that cannot wait for the normal one, such as a signal that ends the process, everything that
// gives the terminal back is made ready beforehand: the modes from before the screen took it, and the bytes
// of the farewell. Curses notes its own handlers around its start, and those stand for the default ones.
void note_signals_before_curses();
void note_signals_of_curses();
void screen_takes_terminal(int descriptor);
void guard_screen_endings();
void set_farewell(int descriptor, std::string_view bytes, bool curses_sends_it);
void screen_gives_terminal_back();

// A key read without curses: sets the wanted modes, which are given back at any end and set again when the
// process continues after a stop.
void key_wait_takes_terminal(int descriptor, const termios& usual, const termios& wanted);
void key_wait_gives_terminal_back(int when);

// Whether the process has been continued after a stop since this was last asked.
bool has_continued();

}  // namespace platform
