// Expressions, by recursive descent. Each level emits its code as it reads, and leaves the symbol of its
// value on the emitter's stack.
#pragma once

#include <cstdint>

#include "frontend/token.h"
#include "runtime/opcodes.h"

namespace frontend {

// What the expressions of an assignment have to do with its target.
struct TargetUse {
    static constexpr int UNUSED = -1;

    symtab_index left_sym = 0;
    std::int32_t side_effect_calls = 0;  // the effects of the functions that could reach the target
    int factors = 0;                     // not counting those of subscripts
    int lhs_subs_level = UNUSED;         // the subscripts after the latest use of the target
};

extern TargetUse target_use;

extern bool short_circuit_B;  // in a condition, after a jump that may skip what follows

// The jumps that a condition takes when it is false: the positions of their targets, or 0.
struct FalseJumps {
    int test = 0;
    int short_circuit = 0;
};

void Expr();

// An expression and its test by IF or WHILE. The code goes on when it is true.
FalseJumps Condition(runtime::Opcode test);

// What stands between brackets, and the closing one. It applies to the symbol on top of the stack, of which
// `measure` gives the value of `$`. True for a slice.
bool Subscript(runtime::Opcode measure);

// call: name '(' arguments ')', of which the name has been read
void Call(symtab_index routine);

// A compile error for a name that is not declared, or is ambiguous.
void UndefinedVar(symtab_index symbol);

// Checks the value of a variable against its declared type.
void TypeCheck(symtab_index variable);

}  // namespace frontend
