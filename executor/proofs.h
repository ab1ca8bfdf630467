// Calls that can step over the checks that open the called routine's code, since their arguments are sure to
// pass them: constants, variables of a declared type, and temporaries that the code before the call has just
// made an integer or a sequence.
#pragma once

#include <utility>
#include <vector>

#include "executor/instructions.h"

namespace executor {

// What the checks that open a routine's code, and the arguments of a call, can be known to be. INTEGER passes
// INTEGER_CHECK and ATOM_CHECK, SEQUENCE passes SEQUENCE_CHECK.
enum class Kind { UNKNOWN, INTEGER, SEQUENCE };

// The kinds of the temporaries that the straight code since the last landing or call has made.
using Kinds = std::vector<std::pair<symtab_index, Kind>>;

// Finds the checks of parameters that open the routine's code, and their length. The routine must have its
// slots.
void find_opening_checks(LinkedRoutine& routine);

// Whether the routine's code opens with checks of its parameters.
bool opens_with_checks(symtab_index routine);

// Updates what is known of the temporaries after the instruction.
void learn(Instruction at, Kinds& known);

// Whether each argument of the PROC passes the check that opens the routine for its parameter.
bool proves_checks(Instruction call, const Kinds& known);

}  // namespace executor
