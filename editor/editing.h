// Changing the text at the cursor of the current window, and showing the change. Deleted text collects in the
// kill buffer, from which it can be pasted in any window.
#pragma once

#include <string_view>

namespace editor {

// Every change of a buffer announces itself here.
void set_modified();

// A newline splits the line.
void insert(char c);

// Leaves the cursor before the text.
void insert_string(std::string_view text);

void backspace();

// A run of deletes of one kind collects one piece of text. Any other key ends the run.
void kill_char();
void kill_line();
void end_kill_run();

void insert_kill_buffer();

}  // namespace editor
