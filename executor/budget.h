// How far a program may run in a build for the fuzzing harness: each jump taken (so each loop turn) and each
// call spends one turn, and when none is left the run ends with status 0, as a program that finished would.
// The harness sets the number; qxu never does, and in any other build the counting compiles to nothing.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace executor {

#if QELM_FUZZING
extern std::uint64_t turns_left;
[[noreturn, gnu::cold]] void out_of_turns();
#endif

QELM_INLINE void spend_turn() {
#if QELM_FUZZING
    if (--turns_left == 0) [[unlikely]]
        out_of_turns();
#endif
}

}  // namespace executor
