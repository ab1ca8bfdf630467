// The commands that start other programs: running the edited one, comparing the buffer with its file, and a
// command of the user's own.
#pragma once

#include "editor/report.h"

namespace editor {

void run_command();
void compare_command();
void shell_command();

// Puts the cursor of the current window on the error, and its message on the top line.
void show_error(const ErrorPlace& error);

// Removes the file that the compare command leaves behind.
void delete_editbuff();

}  // namespace editor
