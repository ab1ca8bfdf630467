// Whatever takes machine stack in proportion to its input (the parser on nested source text, a call out
// with many arguments, call-backs within call-backs) asks here first, so that it can stop with a message
// while there is still stack to do so. Walks over nested data take none (see work_stack.h).
#pragma once

#include <cstdint>

namespace runtime {

// What is kept back for a message and the way out: this much, or a quarter of a smaller stack, so that a
// program still runs under a tight stack limit.
constexpr std::uintptr_t STACK_RESERVE = 256 * 1024;
constexpr std::uintptr_t SMALL_STACK_SHARE = 4;

extern std::uintptr_t stack_floor;    // the lowest address of the main thread's stack
extern std::uintptr_t stack_reserve;  // STACK_RESERVE, or less on a small stack

// Finds the stack's floor and the reserve. Called once, early, from the main thread.
void measure_stack();

// A call-back may run on a stack that is not ours, anywhere in memory. That one never counts as low.
inline bool stack_is_low(std::uintptr_t needed = 0) {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - stack_floor <
           stack_reserve + needed;
}

}  // namespace runtime
