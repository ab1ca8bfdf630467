// Shared libraries: opening them, finding their routines and variables, and letting them call back.
#pragma once

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

// The library's handle, or 0.
object open_dll(object name);

// These give -1 for a name that the library does not have.
object define_c_var(object library, object name);
object define_c_proc(object library, object name, object argument_types);
object define_c_func(object library, object name, object argument_types, object return_type);

// The machine address of an entry of the routine-name table, given as id or as {convention, id}.
object call_back(object routine);

void free_console();

}  // namespace stdlib
