// Which temporaries must outlive a call.
//
// A routine that is entered while already active moves the values of its slots aside, and its return puts
// them back. Only the values that the suspended activation still wants need that: its privates, the path of
// an assignment under way, and the temporaries that hold a value across an instruction that may enter the
// routine again, as fib(n - 1) does in fib(n - 1) + fib(n - 2). Every other temporary is written before it is
// read, so each activation finds in it whatever the last one left, which the slot goes on owning.
#pragma once

#include <vector>

#include "frontend/symtab.h"
#include "runtime/opcodes.h"

namespace executor {

using runtime::Opcode;

// Whether no code of the program's can run during an instruction with this opcode.
bool runs_no_code(Opcode opcode);

// By position in the routine's temps: whether an activation must keep that one's value over a call.
std::vector<bool> kept_over_calls(const frontend::Routine& routine);

}  // namespace executor
