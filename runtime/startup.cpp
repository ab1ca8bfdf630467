/*
 * Hands the caller's two tables to the library, then starts its parts in a fixed order, from input
 * and output and the allocator to the files at the end.
 */
#include "runtime/startup.h"

#include "runtime/allocator.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/stack_guard.h"

namespace runtime {

void ql_startup(std::span<const RoutineEntry> routines, std::span<const NamespaceEntry> namespaces) {
    rt00 = routines;
    rt01 = namespaces;
    InitInOut();
    InitQMalloc();
    measure_stack();
    platform::write_out_before_faults();
    platform::catch_math_errors();
    setran();
    InitFiles();
}

}  // namespace runtime
