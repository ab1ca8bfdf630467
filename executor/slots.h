// Where each symbol's value lives. A routine's privates, the subscripts of its path and its temporaries get
// slots of the routine's own, which a call saves as far as it must (liveness.h); every other variable and
// constant gets one slot for the whole run, and a routine its LinkedRoutine.
#pragma once

#include <deque>

#include "executor/liveness.h"
#include "executor/state.h"

namespace executor {

// The routines that have code, in the order of their symbols. A deque never moves its items.
extern std::deque<LinkedRoutine> routines;

// Declares every routine that has code and gives it the slots of its privates, its path and its temporaries,
// which the temporaries still change places in when the routine's code is linked.
void declare_routines();

// Gives a slot of its own to every symbol that has none yet.
void give_file_level_slots();

// Orders the slots of the routine's temporaries once its code has been analysed.
void give_temporaries_slots(LinkedRoutine& routine, const Liveness& liveness);

// Whether an activation of the routine can be suspended for another: the top-level code never is, and a
// routine only during an instruction that may run code.
bool may_be_suspended(const LinkedRoutine& routine);

// What the linked code holds for the symbol: the address of its Slot, or of its LinkedRoutine.
Word home(symtab_index symbol);

}  // namespace executor
