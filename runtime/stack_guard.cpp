/*
 * Sets the two globals that stack_is_low compares with; until then the floor is 0, and no ordinary
 * address counts as low.
 */
#include "runtime/stack_guard.h"

#include <algorithm>

#include "runtime/platform.h"

namespace runtime {

std::uintptr_t stack_floor = 0;
std::uintptr_t stack_reserve = STACK_RESERVE;

void measure_stack() {
    stack_floor = platform::stack_floor();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // With 512 KB left below this frame the reserve is 128 KB.
    stack_reserve = std::min(STACK_RESERVE, (here - stack_floor) / SMALL_STACK_SHARE);
}

}  // namespace runtime
