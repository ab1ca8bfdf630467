// The executor, as the driver sees it.
#pragma once

#include <vector>

#include "runtime/routine_table.h"

namespace executor {

// Appends the opcode handlers and the call-back entry points, numbered on from the table's last entry.
void list_routines(std::vector<runtime::RoutineEntry>& table);

// Makes symbols 1 to 4, which the code of a call-back works with. It comes before any other symbol is made.
void InitCallBacks();

// Prepares the compiled program for running.
void InitBackEnd();

// Runs the top-level code to its end.
void BackEnd();

}  // namespace executor
