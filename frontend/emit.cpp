#include "frontend/emit.h"

#include <algorithm>
#include <span>
#include <string>

#include "frontend/code.h"
#include "frontend/error.h"
#include "frontend/initialization.h"
#include "frontend/literals.h"
#include "frontend/options.h"
#include "frontend/rewrites.h"
#include "frontend/source.h"
#include "frontend/symtab.h"
#include "frontend/temporaries.h"
#include "platform_values.h"
#include "runtime/allocator.h"

namespace frontend {

using namespace runtime;

std::vector<symtab_index> cg_stack;
Opcode previous_op = NO_OP;
bool assignable = false;
symtab_index lhs_subs1_copy_temp;

namespace {

// The operations that give an integer whenever all their operands are integers. PEEK4S and PEEK4U are not
// among them: a word of memory has 32 bits and an integer only 31, so what they read from an integer
// address may have to be a double.
constexpr bool keeps_integers(Opcode op) {
    switch (op) {
    case LESS:
    case GREATEREQ:
    case EQUALS:
    case NOTEQ:
    case LESSEQ:
    case GREATER:
    case NOT:
    case AND:
    case OR:
    case XOR:
    case NOT_BITS:
    case AND_BITS:
    case OR_BITS:
    case XOR_BITS:
    case REMAINDER:
    case RAND:
    case PEEK: return true;
    default: return false;
    }
}

// Writes the topmost operands in the order in which they were pushed.
void emit_top(int count) {
    for (const symtab_index operand : std::span(cg_stack).last(static_cast<std::size_t>(count)))
        emit(operand);
}

void pop_and_emit(int count) {
    emit_top(count);
    for (int i = 0; i < count; ++i) Pop();
}

int stack_operands(Opcode op) {
    return static_cast<int>(
        std::ranges::count_if(op_operands[op], [](char c) { return c == 'v' || c == 'p'; }));
}

void emit_call(symtab_index routine) {
    if (routine == CurrentSub) protect_arguments();
    emit_words({PROC, routine});
    pop_and_emit(SymTab[routine].routine->arg_count);
    if (SymTab[routine].token != TOKEN_PROCEDURE) emit_result(PROC);
}

// The elements of braces and the pieces of a concatenation stand last first.
void emit_list(Opcode op, int count) {
    emit(op);
    if (op != RIGHT_BRACE_2) emit(count);
    for (int i = 0; i < count; ++i) emit(Pop());
    emit_result(op);
}

void emit_braces(int count) {
    if (count == 0) {
        Push(NewStringSym(""));
    } else {
        emit_list(count == 2 ? RIGHT_BRACE_2 : RIGHT_BRACE, count);
    }
}

// The name is looked up at run time as it would be from this routine and this file.
void emit_lookup(Opcode op) {
    // Inside a routine, a routine_id finds only the routines defined up to that one, all compiled already.
    if (op == ROUTINE_ID && CurrentSub == TopLevelSub) InitIdTaken();
    emit_words({op, CurrentSub, Pop(), current_file_no});
    emit_result(op);
}

void emit_path_start() {
    emit(LHS_SUBS1);
    pop_and_emit(2);
    const symtab_index lhs_target_temp = NewTempSym();
    lhs_subs1_copy_temp = NewTempSym();
    emit_words({lhs_target_temp, lhs_subs1_copy_temp});
    Push(lhs_target_temp);
}

void emit_path_step() {
    const symtab_index subscript = Pop();
    emit_words({LHS_SUBS, Top(), subscript, Top(), 0});
}

// Reads what an assignment operator is about to change. The target stays on the stack for the store, and
// what was read goes between it and the right side.
void emit_fetch(Opcode op) {
    const symtab_index right_side = Top();
    cg_stack.pop_back();
    emit(op);
    emit_top(stack_operands(op));
    emit_result(op);
    Push(right_side);
}

// The right operand of a short circuit goes into the temporary that its jump sets.
void emit_second_half(Opcode op) {
    const symtab_index right = Pop();
    emit_words({op, right, Top()});
    TempInteger(Top());
}

// The right operand is the condition itself.
void drop_first_half() {
    const symtab_index right = Pop();
    Pop();
    TempKeep(right);
    Push(right);
}

void emit_loop_end(Opcode op, symtab_index variable, int top) {
    const symtab_index increment = Pop();
    emit_words({op, top, Pop(), variable, increment});
}

void emit_trace_call() {
    const symtab_index level = Pop();
    if (options.OpTrace) emit_words({TRACE, level});
}

// The operations that are written as they were asked for.
void emit_as_asked(Opcode op, int op_info1, int op_info2) {
    switch (op) {
    case PROC: return emit_call(op_info1);
    case RIGHT_BRACE: return emit_braces(op_info1);
    case CONCAT_N: return emit_list(op, op_info1);
    case ROUTINE_ID:
    case VARIABLE_ID: return emit_lookup(op);
    case LHS_SUBS1: return emit_path_start();
    case LHS_SUBS: return emit_path_step();
    case ASSIGN_OP_SUBS:
    case PASSIGN_OP_SUBS:
    case ASSIGN_OP_SLICE:
    case PASSIGN_OP_SLICE: return emit_fetch(op);
    case ASSIGN_SUBS2: emit_plain(ASSIGN_SUBS); return;
    case SC2_AND:
    case SC2_OR: return emit_second_half(op);
    case SC2_NULL: return drop_first_half();
    case ENDFOR_GENERAL:
    case ENDFOR_INT_UP1: return emit_loop_end(op, op_info1, op_info2);
    case RETURNP: return emit_words({op, CurrentSub});
    case RETURNF: return emit_words({op, CurrentSub, Pop()});
    case TYPE_CHECK: Pop(); return emit(op);
    case TRACE: return emit_trace_call();
    case PLATFORM: return Push(NewIntSym(platform::PLATFORM_NUMBER));
    case GLOBAL_INIT_CHECK:
    case PRIVATE_INIT_CHECK:
    case STARTLINE:
    case DISPLAY_VAR:
    case ERASE_SYMBOL:
    case ERASE_PRIVATE_NAMES: return emit_words({op, op_info1});
    default: emit_plain(op);
    }
}

// Returns the opcode that the operation became.
Opcode emit_best_form(Opcode op, int op_info1, int op_info2, bool result_is_last) {
    switch (op) {
    case ASSIGN: return result_is_last ? redirect_result() : emit_assign();
    case IF:
    case WHILE: return emit_test(op);
    case INTEGER_CHECK:
    case SEQUENCE_CHECK:
    case ATOM_CHECK: return emit_check(op, op_info1);
    case RHS_SUBS: return emit_read_element();
    case ASSIGN_SUBS: return emit_assign_element();
    case PLUS: return emit_plus();
    case MULTIPLY: return emit_multiply();
    case DIVIDE: return emit_divide();
    case POWER: return emit_power();
    case FLOOR: return emit_floor();
    case UMINUS: return emit_negation();
    case FOR: return emit_loop_head(op_info1);
    default: emit_as_asked(op, op_info1, op_info2); return op;
    }
}

// Whether an assignment may put its variable in the place of this operation's result.
constexpr bool result_can_be_redirected(Opcode op) {
    return op != ROUTINE_LIST && op != VARIABLE_LIST && op != VERSION;
}

}  // namespace

void emit_opnd(symtab_index symbol) {
    Push(symbol);
    previous_op = NO_OP;
}

void emit_op(Opcode op, int op_info1, int op_info2) {
    if (op <= NO_OP || op > MAX_OPCODE) InternalErr("unknown opcode: " + std::to_string(op));
    previous_op = emit_best_form(op, op_info1, op_info2, std::exchange(assignable, false));
}

void emit_assign_op(TokenKind kind) {
    switch (kind) {
    case TOKEN_PLUS_ASSIGN: return emit_op(PLUS);
    case TOKEN_MINUS_ASSIGN: return emit_op(MINUS);
    case TOKEN_MULTIPLY_ASSIGN: return emit_op(MULTIPLY);
    case TOKEN_DIVIDE_ASSIGN: return emit_op(DIVIDE);
    default: return emit_op(CONCAT);
    }
}

void emit_dollar(Opcode op, symtab_index measured) {
    emit_words({op, measured});
    emit_result(op);
    previous_op = op;
}

symtab_index Pop() {
    const symtab_index symbol = Top();
    cg_stack.pop_back();
    TempFree(symbol);
    return symbol;
}

bool IsInteger(symtab_index symbol) {
    const symtab_entry& entry = SymTab[symbol];
    switch (entry.mode) {
    case MODE_NORMAL: return is_declared_as(symbol, integer_type);
    case MODE_CONSTANT: return is_integer_valued(entry.value);
    default: return entry.usage == RESULT_INTEGER;
    }
}

symtab_index emit_result(Opcode op) {
    const symtab_index result = NewTempSym();
    if (op_result[op] == RESULT_INTEGER) TempInteger(result);
    emit(result);
    Push(result);
    assignable = result_can_be_redirected(op);
    return result;
}

Opcode emit_plain(Opcode op) {
    const int count = stack_operands(op);
    emit(op);
    pop_and_emit(count);
    if (op_operands[op].find('t') == std::string_view::npos) return op;
    const symtab_index result = emit_result(op);
    const std::span operands(&Code[Code.length() - count], &Code[Code.length()]);
    if (keeps_integers(op) && std::ranges::all_of(operands, IsInteger)) TempInteger(result);
    return op;
}

}  // namespace frontend
