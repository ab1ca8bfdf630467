/*
 * Defines the turn counter and the way a run ends when it reaches zero, for fuzzing builds alone.
 */
#include "executor/budget.h"

#if QELM_FUZZING
#include <cstdlib>
#include <limits>

namespace executor {

std::uint64_t turns_left = std::numeric_limits<std::uint64_t>::max();

// _Exit runs no atexit handlers or static destructors.
void out_of_turns() { std::_Exit(EXIT_SUCCESS); }

}  // namespace executor
#endif
