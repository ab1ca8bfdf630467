// Putting a name into a shell command so that it stays a name, whatever characters it has.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// A name for the same file that no program takes for an option.
std::string as_operand(std::string_view file_name);

// The text as one word of the platform's shell.
std::string quote(std::string_view text);

// The command that runs a program on a file.
std::string run_command_line(std::string_view program, std::string_view file_name);

}  // namespace editor
