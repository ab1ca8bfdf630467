#include "runtime/stack_guard.h"

#include "runtime/fatal.h"

namespace runtime {

std::uintptr_t stack_floor = 0;

void nested_too_deeply() { RTFatal("sequence is nested too deeply"); }

}  // namespace runtime
