// Routines and variables of shared libraries, and the call-backs that let their code call ours.
#pragma once

#include "runtime/object.h"

namespace runtime {

// Machine services.
object OpenDll(object name);
object DefineC(object definition);
object DefineCVar(object library_and_name);
object CallBack(object routine_index);

// c_func() when `function` is set, else c_proc(), which gives 0.
object call_c(bool function, object routine, object arguments);

// call(): runs the machine code at an address.
void call_address(object address);

}  // namespace runtime
