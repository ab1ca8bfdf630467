// Drawing the current window. Window line 0 is its top line, which shows the title, messages and prompts;
// text lines count from 1 below it. Nothing here can leave the screen: text is cut at the right edge, and the
// cursor stops at the borders.
#pragma once

#include <string>
#include <string_view>

#include "editor/syncolor.h"

namespace editor {

constexpr int EDIT_CURSOR = 0x0507;
constexpr int HIDDEN_CURSOR = 0x2000;
constexpr int EXIT_CURSOR = 0x0607;

inline int screen_length = 0;
inline int screen_width = 0;
inline bool color_screen = false;

// Takes the three values above from the library.
void measure_screen();

void normal_video();   // for window text
void reverse_video();  // for top lines
void plain_video();    // as the terminal is outside the editor

void set_screen_position(int line, int column);
void write(std::string_view text);
void write_colored(const ColoredText& text, int hidden_columns);
void blank_rest_of_line();

void ClearWindow();
void ScrollUp(int top, int bottom);
void ScrollDown(int top, int bottom);

// Draws buffer line `bline` on window line `sline`. With `all_clear`, nothing is left there to be blanked.
void DisplayLine(int bline, int sline, bool all_clear);

// The same for that line and all that fit below it.
void DisplayWindow(int bline, int sline);

// Puts the screen's cursor where the window's is, shifting the text sideways if it would be out of sight.
void set_position();

// A message or question with a file's name in it. The name loses its beginning if the words would not fit.
std::string with_name(std::string_view before, std::string_view name, std::string_view after);

// These leave the cursor on the top line, and the colours as normal_video sets them.
void set_top_line(std::string_view message);
void set_f_line(std::string_view extra = "");

}  // namespace editor
