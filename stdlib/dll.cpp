/*
 * Turns each call into a request to a numbered machine service, with several arguments packed into
 * one sequence. A procedure is defined as a function whose return type is NO_RESULT, so both kinds
 * share M_DEFINE_C.
 */
#include "stdlib/dll.h"

#include "runtime/external.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

object open_dll(object name) { return machine(M_OPEN_DLL, name); }

object define_c_var(object library, object name) { return machine(M_DEFINE_C_VAR, packed(library, name)); }

object define_c_proc(object library, object name, object argument_types) {
    return define_c_func(library, name, argument_types, NO_RESULT);
}

object define_c_func(object library, object name, object argument_types, object return_type) {
    return machine(M_DEFINE_C, packed(library, name, argument_types, return_type));
}

object call_back(object routine) { return machine(M_CALL_BACK, routine); }

void free_console() { machine_proc(M_FREE_CONSOLE, 0); }

}  // namespace stdlib
