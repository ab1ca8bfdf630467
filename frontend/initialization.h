// Which variables, and constants that the program computes, are sure to have a value at this point of the
// source. Any other is checked when it is read, and counts as assigned from there on, since the run would
// have ended. What was learnt in code that may be skipped is forgotten where that code ends.
#pragma once

#include "frontend/token.h"

namespace frontend {

// A variable is about to be read, or assigned.
void InitCheck(symtab_index variable, bool reading);

// These bracket code that may be skipped.
void InitNest();
void InitDelete();

// The top-level code takes a routine id. From here on, what the top-level code sets is not taken for granted
// inside the routines defined after it, which may run by their ids before it.
void InitIdTaken();

// These bracket a routine's definition.
void InitEnterRoutine();
void InitLeaveRoutine();

}  // namespace frontend
