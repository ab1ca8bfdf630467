#pragma once

#include "runtime/routine_table.h"

namespace runtime {

// Starts the library. It comes before any other use of it, and the tables must outlive the run.
void ql_startup(std::span<const RoutineEntry> routines, std::span<const NamespaceEntry> namespaces);

}  // namespace runtime
