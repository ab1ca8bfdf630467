// The menu that Esc opens on the top line, and the commands in it that deal with files and windows.
#pragma once

#include <string>
#include <string_view>

namespace editor {

void get_escape();

// The answer to a key that does nothing.
void offer_help();

// The form in which a file name from the user is kept and shown.
std::string stored_name(std::string_view given);

// Starts editing a file in the current window, in place of what it shows.
void ed(const std::string& file_name);

}  // namespace editor
