// What the console's drawing and its keyboard know of each other.
#pragma once

#include <windows.h>

// The object word has limits of the same names.
#undef MININT
#undef MAXINT

namespace platform {

// The console's screen buffer and its keyboard, wherever the standard streams lead. Without a console they
// are invalid, and every call on them fails.
extern HANDLE console_output;
extern HANDLE console_keyboard;

}  // namespace platform
