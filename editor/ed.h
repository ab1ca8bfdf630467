// The editor, as the driver sees it.
#pragma once

#include <span>
#include <string>

namespace editor {

// The command is the program name twice, then the file to edit, if one was named.
void ed_main(std::span<const std::string> command);

}  // namespace editor
