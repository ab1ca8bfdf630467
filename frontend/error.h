// What the front end tells the user. The first error ends the run, after it has gone to standard error and
// to the report file, from which the editor finds its place. Warnings are kept until the run ends.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace frontend {

// Each of these takes its text whole or in pieces.
using Pieces = std::initializer_list<std::string_view>;

void Warning(Pieces text);
[[noreturn, gnu::cold]] void CompileErr(Pieces message);
[[noreturn, gnu::cold]] void CompileErr(const char* message);

[[noreturn, gnu::cold]] void InternalErr(std::string_view message);

// The current file and line, as in "main.qxu:12".
std::string current_place();

// Shows the warnings, lets the user read what was reported, and ends the process.
[[noreturn]] void Cleanup(int status);

}  // namespace frontend
