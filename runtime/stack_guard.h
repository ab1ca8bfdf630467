// Whatever takes machine stack in proportion to its input (the parser on nested source text, a call out
// with many arguments, call-backs within call-backs) asks here first, so that it can stop with a message
// while there is still stack to do so. Walks over nested data take none (see work_stack.h).
#pragma once

#include <cstdint>

namespace runtime {

constexpr std::uintptr_t STACK_RESERVE = 256 * 1024;

extern std::uintptr_t stack_floor;  // the lowest address of the main thread's stack

// A call-back may run on a stack that is not ours, anywhere in memory. That one never counts as low.
inline bool stack_is_low(std::uintptr_t needed = 0) {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - stack_floor <
           STACK_RESERVE + needed;
}

}  // namespace runtime
