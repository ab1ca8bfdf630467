// Opening, switching and closing windows, and sharing the screen among them.
#pragma once

#include <string_view>

namespace editor {

// A top line and one line of text.
constexpr int MIN_WINDOW_LINES = 2;

// Shows a file in the current window, in a buffer of its own. One that cannot be opened starts empty.
void open_file(std::string_view file_name);

// Whether no other window shows the current buffer.
bool last_use();

// Opens another window on the current buffer, below the current one. False when there is no room for it.
bool clone_window();

void switch_window(int number);
void delete_window();

// Shares the screen out among the windows. When it is too small for them all, the current window is among
// those that it shows.
void set_window_size();

// Does that with the window given as the current one, and draws those on the screen.
void arrange_windows(int new_current);

// Draws every window again, after something else has used the screen. When the terminal's size has changed
// meanwhile, the windows share it out anew first.
void refresh_all_windows();

// The same, after the terminal has changed its size, at any time.
void fit_to_screen();

}  // namespace editor
