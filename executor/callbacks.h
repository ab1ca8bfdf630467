// Running a program's functions from outside its code: for a shared library, or after a run-time error.
// Both run the little routine _call_back_ in a nested dispatch loop, which calls the function by its id.
#pragma once

#include <vector>

#include "executor/state.h"
#include "runtime/routine_table.h"

namespace executor {

extern symtab_index call_back_routine;
extern bool crash_routines_started;

// Appends callback_a to callback_t, through which the library's stubs reach us.
void list_entry_points(std::vector<RoutineEntry>& table);

// Runs the crash routines, newest first, until one returns something other than 0. Only once.
void call_crash_routines();

}  // namespace executor
