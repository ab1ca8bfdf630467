// Saving the current buffer, with the questions that come before it and the message that comes after.
#pragma once

#include <string>

namespace editor {

// False when the user refused or the file could not be written. The buffer then stays modified.
bool save_file(const std::string& name);

}  // namespace editor
