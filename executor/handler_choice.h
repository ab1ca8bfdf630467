// Which handler each instruction of the IL gets: the plain one with the check that follows it, or one that
// does more, because it also does the next instruction's work (a chain, two subscripts, the length for $),
// lends a value, steps over proven checks or keeps what a lent routine changes.
#pragma once

#include "executor/dispatch.h"
#include "executor/liveness.h"
#include "executor/proofs.h"

namespace executor {

// A handler that also does the next instruction's work leaves that one in place, so jumps to it still work.
// The liveness must be that of the routine's code. `known` is what is known of its temporaries before the
// instruction.
Word choose_handler(const EntryPoints& points, const LinkedRoutine& routine, const Liveness& liveness,
                    Instruction at, const std::int32_t* end, const Kinds& known);

}  // namespace executor
