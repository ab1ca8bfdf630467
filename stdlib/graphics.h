// The text screen's colours, size, cursor and scrolling. Lines and columns count from 1.
#pragma once

#include "platform_values.h"

namespace stdlib {

// A colour is a mix of three bits, of which the platforms' screens have red and blue the other way round.
constexpr int BLACK = 0;
constexpr int RED = platform::QLINUX ? 1 : 4;
constexpr int GREEN = 2;
constexpr int BLUE = platform::QLINUX ? 4 : 1;
constexpr int CYAN = GREEN | BLUE;
constexpr int MAGENTA = RED | BLUE;
constexpr int BROWN = RED | GREEN;
constexpr int WHITE = RED | GREEN | BLUE;

constexpr int BRIGHT = 8;
constexpr int GRAY = BRIGHT | BLACK;
constexpr int BRIGHT_RED = BRIGHT | RED;
constexpr int BRIGHT_GREEN = BRIGHT | GREEN;
constexpr int BRIGHT_BLUE = BRIGHT | BLUE;
constexpr int BRIGHT_CYAN = BRIGHT | CYAN;
constexpr int BRIGHT_MAGENTA = BRIGHT | MAGENTA;
constexpr int YELLOW = BRIGHT | BROWN;
constexpr int BRIGHT_WHITE = BRIGHT | WHITE;

struct VideoConfig {
    bool color;
    int mode;
    int lines;
    int columns;
    int x_pixels;
    int y_pixels;
    int colors;
    int pages;
};

struct ScreenPosition {
    int line;
    int column;
};

int graphics_mode(int mode);
VideoConfig video_config();
void cursor(int style);
ScreenPosition get_position();

// Gives the number of rows that the screen has afterwards.
int text_rows(int rows);

void wrap(bool on);

// Moves the lines top to bottom up, or down for a negative amount.
void scroll(int amount, int top, int bottom);

void text_color(int color);
void bk_color(int color);
void sound(int frequency);

}  // namespace stdlib
