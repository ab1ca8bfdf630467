#include "runtime/stack_guard.h"

namespace runtime {

std::uintptr_t stack_floor = 0;

}  // namespace runtime
