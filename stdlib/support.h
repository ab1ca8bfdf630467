// What the standard routines are made with. The routine-name table lets any of them be called with any
// objects, so each checks the arguments that it uses itself; those that it only passes on, the machine
// service checks and truncates.
#pragma once

#include <string>

#include "runtime/allocator.h"
#include "runtime/fatal.h"
#include "runtime/machine.h"
#include "runtime/operators.h"

namespace stdlib {

using runtime::object;

inline void require_sequence(std::string_view routine, object x) {
    if (!runtime::is_sequence(x)) runtime::RTFatal(std::string(routine) + " expects a sequence, not an atom");
}

inline void require_atom(std::string_view routine, object x) {
    if (!runtime::is_atom(x)) runtime::RTFatal(std::string(routine) + " expects an atom, not a sequence");
}

// The language's operators, in a form that nests without leaking.
inline runtime::Owned apply(runtime::Opcode op, object a) { return runtime::Owned(runtime::unary_op(op, a)); }
inline runtime::Owned apply(runtime::Opcode op, object a, object b) {
    return runtime::Owned(runtime::binary_op(op, a, b));
}

// Several borrowed objects as the one argument of a service.
template <typename... Objects>
runtime::Owned packed(Objects... items) {
    return runtime::Owned(runtime::make_sequence({runtime::Ref(items)...}));
}

// Calls a service whose result is of no interest.
inline void machine_proc(runtime::Service service, object argument) {
    runtime::DeRef1(runtime::machine(service, argument));
}

}  // namespace stdlib
