// The standard routines as entries of the routine-name table.
#pragma once

#include <vector>

#include "runtime/routine_table.h"

namespace stdlib {

// Appends them in order of declaration. Each one's seq_num is its position in the table, counted from 1.
void list_routines(std::vector<runtime::RoutineEntry>& table);

}  // namespace stdlib
