// Which calls s = f(s) lend s's value to f while it runs (handovers.h), and what the code of each routine can
// see of the variables, which the search for handovers asks too.
#pragma once

#include <deque>

#include "executor/instructions.h"

namespace executor {

// Looks at the code of every routine, once all have their slots, and finds the routines that calls lend to.
void find_lendings(const std::deque<LinkedRoutine>& routines);

// Whether some code of the program asks for variable ids, through which any variable can be read or written.
bool any_ids();

// Whether the routine, or one that it calls, may read or change the variable while it runs.
bool may_see(symtab_index routine, symtab_index variable);

// Whether only the code of the routine's running activation can read the variable: one of its privates
// when it asks for no variable ids (another activation has slots of its own), or a variable of the top-level
// code that no routine names, in a program that asks for none.
bool is_hidden(symtab_index variable, const LinkedRoutine& routine);

// s = f(s), where nothing but this activation can read s while f runs: s's value goes to the parameter, so
// that f can change it in place, and the result comes back. A routine calling itself would have s's slot to
// save.
bool lends(Instruction call, const LinkedRoutine& caller);

// Whether some call lends a value to the routine.
bool is_lent_to(symtab_index routine);

}  // namespace executor
