// The operations that the emitter may write in a cheaper or more exact form, fold into the instruction
// before, or leave out. A rewrite looks at its operands' symbols and back at one instruction, never ahead.
// Each of these returns the opcode that its operation became.
#pragma once

#include "frontend/emit.h"

namespace frontend {

Opcode emit_assign();

// An assignment of the result that the last instruction has just computed.
Opcode redirect_result();

// IF or WHILE. It becomes NOPWHILE, and takes no target, for a loop whose condition is always true.
Opcode emit_test(Opcode op);

Opcode emit_check(Opcode check, symtab_index variable);

Opcode emit_read_element();
Opcode emit_assign_element();

Opcode emit_plus();
Opcode emit_multiply();
Opcode emit_divide();
Opcode emit_power();
Opcode emit_floor();
Opcode emit_negation();

// Leaves the limit and the increment on the stack, for the end of the loop.
Opcode emit_loop_head(symtab_index variable);

// Comes before a routine's call of itself.
void protect_arguments();

}  // namespace frontend
