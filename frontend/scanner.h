// From characters to tokens. The scanner looks names up and makes literals as it reads them, and moves on
// to the next line, or into an included file, by itself.
#pragma once

#include <string_view>

#include "frontend/token.h"

namespace frontend {

Token Scanner();

// The next word of the line, up to a blank or a comment. It may be empty.
std::string_view StringToken();

// Reads a backslash's next character, and returns what the two stand for.
char EscapeChar();

}  // namespace frontend
