// How far a program may run in a build for the fuzzing harness: each jump taken (so each loop turn) and each
// call spends one turn, and when none is left the run ends with status 0, as a program that finished would.
// The harness sets the number; qxu never does, and in any other build the counting compiles to nothing.
#pragma once

#include <cstdint>

namespace executor {

// A macro, so that in any other build not even an empty call is left for the compiler to weigh.
#if QELM_FUZZING
extern std::uint64_t turns_left;
[[noreturn, gnu::cold]] void out_of_turns();
#define QELM_SPEND_TURN() (--executor::turns_left == 0 ? executor::out_of_turns() : void())
#else
#define QELM_SPEND_TURN() void()
#endif

}  // namespace executor
