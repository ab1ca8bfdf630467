// What the screen, the keyboard and the mouse know of each other. Curses gets streams of its own, copies of
// the standard ones, so it neither writes into redirected output nor minds a stream that the program closes.
#pragma once

#include <cstdio>

#define NCURSES_NOMACROS
#include <curses.h>

namespace platform {

constexpr int ESCAPE_KEY = 27;

// Whether curses holds the terminal: it is started, and not suspended for a shell command.
bool curses_is_active();

void start_colors();

// Makes the switches to and from the terminal's second screen, in place of curses. Called as soon as newterm
// has made the screen on the output stream, before curses has written anything.
void take_screen_switches(std::FILE* output);

// Back to the terminal's own lines, after endwin, when the screen was kept apart from them.
void leave_second_screen();

// Before the screen of a run that keeps it apart is drawn again after free_console.
void return_to_second_screen();

// The descriptor from which curses reads keys.
int keyboard_descriptor();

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

}  // namespace platform
