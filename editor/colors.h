// The colour of each thing that the editor draws.
#pragma once

#include "stdlib/graphics.h"

namespace editor {

constexpr int TOP_LINE_TEXT_COLOR = stdlib::BLACK;
constexpr int TOP_LINE_BACK_COLOR = stdlib::BROWN;
constexpr int TOP_LINE_DIM_COLOR = stdlib::BLUE;

constexpr int BACKGROUND_COLOR = stdlib::WHITE;
constexpr int PLAIN_TEXT_COLOR = stdlib::BLACK;
constexpr int KEYWORD_COLOR = stdlib::BLUE;
constexpr int BUILTIN_TEXT_COLOR = stdlib::MAGENTA;
constexpr int STRING_TEXT_COLOR = stdlib::GREEN;
constexpr int COMMENT_COLOR = stdlib::RED;

// By depth of nesting, outermost first.
constexpr int BRACKET_COLOR[] = {PLAIN_TEXT_COLOR,    stdlib::YELLOW,     stdlib::BRIGHT_WHITE,
                                 stdlib::BRIGHT_BLUE, stdlib::BRIGHT_RED, stdlib::BRIGHT_CYAN,
                                 stdlib::BRIGHT_GREEN};

}  // namespace editor
