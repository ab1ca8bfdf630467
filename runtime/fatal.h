// How a run ends. An error that the library finds itself is reported without a traceback, and every way
// out of the process leads through Cleanup.
#pragma once

#include <string_view>

#include "runtime/object.h"

namespace runtime {

extern bool gameover;  // the run is ending, and call-backs no longer run

[[noreturn, gnu::cold]] void RTFatal(std::string_view message);
[[noreturn, gnu::cold]] void not_supported(std::string_view feature);
[[noreturn]] void Cleanup(int status);

// Machine services. Each returns 1.
object crash_message(object text);
object crash_file(object name);
object crash_routine(object routine_index);

}  // namespace runtime
