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

// Takes the switches to and from the terminal's second screen away from curses, unless the screen is kept
// apart. Called as soon as newterm has made the screen on the output stream, before curses writes anything.
void take_screen_switches(std::FILE* output);

// Keep curses from switching screens for a while, and then let it again: both ways, or only back.
void hold_screen_switches();
void release_screen_switches();
void release_switch_back();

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
