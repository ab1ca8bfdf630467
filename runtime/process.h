// The process and its surroundings: arguments, environment, clocks and other programs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/object.h"

namespace runtime {

// The program name twice, then the arguments.
extern std::vector<std::string> Argv;

void shift_args(std::span<const std::string> arguments);
object Command_Line();

// The variable's value, or -1 when it is not set.
object QGetEnv(object name);

double current_time();
object Date();

void system_call(object command, object mode);
object system_exec_call(object command, object mode);

}  // namespace runtime
