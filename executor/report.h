// Run-time errors. The report shows the message with a traceback, and its file adds the values of all
// variables. Then the program's crash routines run, and the process ends with status 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "executor/state.h"

namespace executor {

extern std::string err_file_name;
extern std::optional<std::string> crash_msg;  // shown in place of the report

// `at` is any word of the running routine's failing instruction.
[[noreturn, gnu::cold]] void RTFatal(Pc at, std::string_view message);

// The same for a failed type check, given the word that names the variable.
[[noreturn, gnu::cold]] void RTFatalType(Pc variable);

[[noreturn]] void RTInternal(std::string_view message);

}  // namespace executor
