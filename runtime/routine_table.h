// The system's own routines that can be found by name or reached by number. A routine's id is its index
// in the table.
#pragma once

#include <span>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

using Arguments = std::span<const object>;

constexpr int END_OF_PROGRAM = 999999999;  // a seq_num from which every routine is visible

struct RoutineEntry {
    std::string_view name;
    object (*address)(Arguments) = nullptr;  // is given exactly num_args arguments; null for a handler
    int seq_num = 0;                         // a routine is visible from this position on
    int file_num = 0;                        // the declaring module, negated for a global routine
    int num_args = 0;
    void (*handler)() = nullptr;  // an opcode handler, which only the executor knows how to run
};

struct NamespaceEntry {
    std::string_view name;
    int file_num;
    int seq_num;
    int declaring_file;
};

// Both in order of seq_num.
extern std::span<const RoutineEntry> rt00;
extern std::span<const NamespaceEntry> rt01;

// The id of the routine that this name means at that position of that module, or -1.
int CRoutineId(int seq_num, int file_num, std::string_view name);

// A bad id or a wrong number of arguments is a fatal error.
object call_routine(int id, Arguments arguments);

}  // namespace runtime
