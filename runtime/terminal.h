// The device behind runtime/screen.h: curses on Linux, the console on Windows. The library lays the text out
// and checks the services' arguments; the platform draws. The rest of screen.h, where the platforms have
// little in common (the keyboard, the mouse, the start and the end), is the platform's as a whole.
//
// Lines and columns count from 1. Whatever draws may assume that the screen is started, and ignores what the
// device refuses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace platform {

struct ScreenPlace {
    int line;
    int column;
};

struct ScreenCell {
    std::int32_t character;
    std::int32_t attribute;
};

struct ScreenConfig {
    int rows;
    int columns;
    int colors;
    bool color_monitor;
};

void start_terminal();
ScreenConfig terminal_config();

// Whether text for standard output or standard error belongs on the screen.
bool goes_to_screen(std::FILE* standard_stream);

// Told of text for standard output that went to the stream and not to the screen, once the screen has
// started.
void passed_screen();

// Whether the library's own messages, which go to standard error, are drawn on the screen where that is the
// terminal, or else written to it as they are, after what the program wrote to standard output has reached
// it. Standard output is written out first when they are not drawn.
bool draws_messages();

// The one-key wait on the keyboard, after a message on standard error: a line, typed on the screen once
// that has started, and else on the terminal as it is, so that nothing there is cleared. Where standard error
// goes to a file, the terminal asks for Enter itself.
void await_enter();

// Asks for Enter on the terminal that the one-key wait reads, where the message on standard error does not
// show there. The wait may read standard input as a stream, as it does on a dumb terminal.
void show_wait_prompt();

// Makes everything drawn so far visible.
void update_screen();

ScreenPlace cursor_place();
void move_cursor(ScreenPlace place);

// Whether the screen takes text as UTF-8, each character in the cells that character_cells counts. Where it
// does not, each byte is a character of one cell.
bool screen_reads_utf8();

// The cells that a character takes on such a screen: 2 for a wide one, 0 for a mark that joins the character
// before it, and a negative number for one that the screen cannot show.
int character_cells(char32_t character);

// Writes text that fits the rest of the cursor's line, in the current colours. On a screen that reads UTF-8,
// the text holds whole characters.
void write_line(std::string_view text);

// Moves on from a line that write_line has filled to the right edge.
void wrap_line();

// Moves to the left edge for '\r', and a line down as well for '\n'.
void new_line(char line_end);

// Fills lines of the screen with blanks of the current colours. The cursor stays.
void blank_lines(int top, int bottom);

// Moves lines of the screen up, or down for a negative amount, by less than their number. The cursor stays,
// and the lines that come free are left for the caller to blank.
void scroll_lines(int top, int bottom, int amount);

void set_text_color(int color);
void set_background_color(int color);

// Both leave the cursor alone, and accept a place off the screen.
ScreenCell read_cell(ScreenPlace place);
void write_cells(ScreenPlace place, std::span<const ScreenCell> cells);

}  // namespace platform

// What the library lends to the platforms.
namespace runtime {

constexpr std::string_view EXIT_PROMPT = "\n\nPress Enter...\n";

extern int screen_col;     // where the next character goes; beyond col_max when the line is full
extern bool wrap_around;   // text that reaches the right edge goes on below, and is not cut off
extern bool screen_apart;  // see keep_screen_apart

void NewConfig();

// Takes the terminal's size again, after it has changed while the screen was started.
void take_terminal_size();

void SetPosition(platform::ScreenPlace place);

// Goes to the left edge of the next line, or scrolls when the cursor's is the last.
void line_feed(int cursor_line, int last_line);

// Takes the step that the next character would take from a full line.
void wrap_if_full();

// The line builder keeps the first bytes of a character until the rest of it comes, as a terminal would. A
// move elsewhere, or the end, shows them as bytes that start no character; an erased one is forgotten.
bool character_is_incomplete();
void finish_character();
void forget_character();

}  // namespace runtime
