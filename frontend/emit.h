// The emitter. The parser drives it like a stack machine: it pushes the symbols of operands, then asks for
// an operation, which pops them, writes its instruction and pushes the symbol that will hold the result.
// Some operations are written in a better form than was asked for; rewrites.h has those.
#pragma once

#include <vector>

#include "frontend/token.h"
#include "runtime/opcodes.h"

namespace frontend {

using runtime::Opcode;

constexpr Opcode NO_OP{};

extern std::vector<symtab_index> cg_stack;
extern Opcode previous_op;  // what the last operation became, or NO_OP if an operand was pushed since
extern bool assignable;     // the last word of the code names the result of the last instruction

// Made with the latest path, in case that has to start from a copy of its variable.
extern symtab_index lhs_subs1_copy_temp;

void emit_opnd(symtab_index symbol);

// op_info1 is the operand that does not come from the stack: the routine to call, the number of elements,
// the variable to check or show, a loop's variable, or a line. op_info2 is the top of a for loop. The
// target of any other jump is the caller's to append.
void emit_op(Opcode op, int op_info1 = 0, int op_info2 = 0);

// The operation of an assignment operator such as +=.
void emit_assign_op(TokenKind kind);

// The value of `$`: LENGTH of a sequence, or PLENGTH of a path.
void emit_dollar(Opcode op, symtab_index measured);

inline void Push(symtab_index symbol) { cg_stack.push_back(symbol); }
inline symtab_index Top() { return cg_stack.back(); }

// A temporary is free from here on.
symtab_index Pop();

// Whether the symbol is sure to hold an integer, or a double that equals one.
bool IsInteger(symtab_index symbol);

// Ends an instruction with a new temporary for its result, and pushes that.
symtab_index emit_result(Opcode op);

// Writes an operation as it is, with the operands that the opcode table gives it.
Opcode emit_plain(Opcode op);

}  // namespace frontend
