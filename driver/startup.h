// The road of a run: start the library, then either edit, or compile a program and execute it.
#pragma once

#include <span>
#include <string>

namespace driver {

// The arguments are those of the process, its own name first.
[[noreturn]] void run(std::span<const std::string> arguments);

}  // namespace driver
