// The road of a run: start the library, then either edit, or compile a program and execute it.
#pragma once

#include <span>
#include <string>

namespace driver {

// The arguments are those of the process, its own name first.
[[noreturn]] void run(std::span<const std::string> arguments);

// The two halves of run, for a caller that has something to do between them: starting the library, which
// reads no file, and then what the arguments ask for.
void start(std::span<const std::string> arguments);
[[noreturn]] void edit_or_interpret();

}  // namespace driver
