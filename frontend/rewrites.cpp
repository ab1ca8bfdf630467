#include "frontend/rewrites.h"

#include "frontend/code.h"
#include "frontend/literals.h"
#include "frontend/symtab.h"
#include "frontend/temporaries.h"
#include "runtime/allocator.h"

namespace frontend {

using namespace runtime;

namespace {

// The last instruction, when it has the form "op a b result".
struct Binary {
    std::int32_t &op, &a, &b, &result;

    bool on_integers() const { return IsInteger(a) && IsInteger(b); }
};

Binary last_binary() {
    const int end = Code.length();
    return {Code[end - 3], Code[end - 2], Code[end - 1], Code[end]};
}

Opcode replace_last_binary(Opcode op) {
    last_binary().op = op;
    return op;
}

// A declared constant has no value yet if the program computes it.
bool is_known(symtab_index symbol) {
    return SymTab[symbol].mode == MODE_CONSTANT && SymTab[symbol].value != NOVALUE;
}

bool is_known_atom(symtab_index symbol) { return is_known(symbol) && is_atom(SymTab[symbol].value); }
bool is_known_sequence(symtab_index symbol) { return is_known(symbol) && is_sequence(SymTab[symbol].value); }

bool is_constant(symtab_index symbol, int k) {
    return is_known_atom(symbol) && number(SymTab[symbol].value) == k;
}

// The operand that lies this far under the top of the stack.
symtab_index& operand(int depth) { return cg_stack.end()[-1 - depth]; }

// For an operation whose operands may change places: takes away one that is the constant k, if any is.
bool drop_either_constant(int k) {
    if (!is_constant(operand(0), k)) {
        if (!is_constant(operand(1), k)) return false;
        std::swap(operand(0), operand(1));
    }
    Pop();
    return true;
}

bool drop_right_constant(int k) {
    if (!is_constant(Top(), k)) return false;
    Pop();
    return true;
}

// An operation whose constant is part of its opcode. It keeps the length of the general one.
Opcode emit_with_constant(Opcode op) {
    emit_words({op, Pop(), 0});
    emit_result(op);
    return op;
}

Opcode emit_with_itself(Opcode op) {
    Push(Top());
    return emit_plain(op);
}

// What the last instruction becomes when it stores into an integer variable.
Opcode integer_form(symtab_index result) {
    switch (previous_op) {
    case RHS_SUBS: return replace_last_binary(RHS_SUBS_I);
    case PLUS1: return replace_last_binary(PLUS1_I);
    case PLUS: return last_binary().on_integers() ? replace_last_binary(PLUS_I) : PLUS;
    case MINUS: return last_binary().on_integers() ? replace_last_binary(MINUS_I) : MINUS;
    default: return IsInteger(result) ? ASSIGN_I : previous_op;  // only a note for the check that follows
    }
}

Opcode fuse_comparison() {
    const Opcode first_fused = last_binary().on_integers() ? LESS_IFW_I : LESS_IFW;
    return replace_last_binary(static_cast<Opcode>(first_fused + (previous_op - LESS)));
}

Opcode fuse_not() {
    constexpr int NOT_OPERANDS = op_operands[NOT].size();
    backpatch(Code.length() - NOT_OPERANDS, NOT_IFW);
    return NOT_IFW;
}

// What is known of the value that the last instruction has stored.
ResultType stored_type() {
    if (previous_op != ASSIGN) return op_result[previous_op];
    const symtab_index source = Code[Code.length() - 1];
    if (IsInteger(source)) return RESULT_INTEGER;
    if (is_known_atom(source)) return RESULT_ATOM;
    return is_known_sequence(source) ? RESULT_SEQUENCE : RESULT_OBJECT;
}

bool must_pass(Opcode check, ResultType type) {
    if (check == SEQUENCE_CHECK) return type == RESULT_SEQUENCE;
    return type == RESULT_INTEGER || (check == ATOM_CHECK && type == RESULT_ATOM);
}

// Puts a copy of its present value in the place of a variable on the stack.
void replace_by_copy(symtab_index& place) {
    const symtab_index variable = std::exchange(place, NewTempSym());
    emit_words({ASSIGN, variable, place});
}

bool can_be_assigned(symtab_index symbol) {
    return SymTab[symbol].mode == MODE_NORMAL && !is_loop_variable(symbol);
}

}  // namespace

// A constant declared with a known value has it from now on, for the rewrites that follow.
Opcode emit_assign() {
    const symtab_index source = Pop();
    const symtab_index target = Pop();
    const Opcode op = IsInteger(source) && IsInteger(target) ? ASSIGN_I : ASSIGN;
    if (SymTab[target].mode == MODE_CONSTANT && is_known(source))
        SymTab[target].value = Ref(SymTab[source].value);
    emit_words({op, source, target});
    return op;
}

// The instruction stores straight into the variable, which saves a copy.
Opcode redirect_result() {
    const symtab_index result = Pop();
    const symtab_index target = Pop();
    backpatch(Code.length(), target);
    return IsInteger(target) ? integer_form(result) : previous_op;
}

// A comparison or a `not` that is tested at once jumps by itself: its target replaces its result.
Opcode emit_test(Opcode op) {
    const symtab_index condition = Pop();
    if (previous_op >= LESS && previous_op <= NOT) {
        const Opcode fused = previous_op == NOT ? fuse_not() : fuse_comparison();
        Code.items.pop_back();
        return fused;
    }
    if (op == WHILE && is_known(condition) && IsInteger(condition) && !is_constant(condition, 0))
        return NOPWHILE;
    emit_words({op, condition});
    return op;
}

// A check that cannot fail is left out. So is one after PLUS_I and its kin, which check for themselves.
Opcode emit_check(Opcode check, symtab_index variable) {
    if (!must_pass(check, stored_type())) emit_words({check, variable});
    return check;
}

// The _CHECK forms are for what may turn out to be no sequence.
Opcode emit_read_element() {
    const symtab_index subscripted = operand(1);
    const bool sure = is_known_sequence(subscripted) || is_declared_as(subscripted, sequence_type);
    return emit_plain(sure ? RHS_SUBS : RHS_SUBS_CHECK);
}

Opcode emit_assign_element() {
    if (!is_declared_as(operand(2), sequence_type)) return emit_plain(ASSIGN_SUBS_CHECK);
    return emit_plain(IsInteger(Top()) ? ASSIGN_SUBS_I : ASSIGN_SUBS);
}

// Counting is the commonest addition.
Opcode emit_plus() { return drop_either_constant(1) ? emit_with_constant(PLUS1) : emit_plain(PLUS); }

// x * 2 is x + x.
Opcode emit_multiply() { return drop_either_constant(2) ? emit_with_itself(PLUS) : emit_plain(MULTIPLY); }

// Halving is a shift, and needs no test for zero.
Opcode emit_divide() { return drop_right_constant(2) ? emit_with_constant(DIV2) : emit_plain(DIVIDE); }

// power(x, 2) is x * x.
Opcode emit_power() { return drop_right_constant(2) ? emit_with_itself(MULTIPLY) : emit_plain(POWER); }

// The floor of a quotient is one operation, which makes no double on the way.
Opcode emit_floor() {
    if (previous_op != DIVIDE && previous_op != DIV2) return emit_plain(FLOOR);
    assignable = true;
    if (previous_op == DIVIDE) return replace_last_binary(FLOOR_DIV);
    if (IsInteger(last_binary().a)) TempInteger(Top());
    return replace_last_binary(FLOOR_DIV2);
}

// A negative number is written as a minus before a literal, and becomes a literal itself.
Opcode emit_negation() {
    if (!is_known_atom(Top())) return emit_plain(UMINUS);
    const object value = SymTab[Pop()].value;
    const double negated = -number(value);
    const bool stays_integer = is_integer_valued(value) && negated <= MAXINT;
    Push(stays_integer ? NewIntSym(static_cast<int>(negated)) : NewDoubleSym(negated));
    return UMINUS;
}

// The limit and the increment are read at every step, so the loop takes its own copy of a variable. Between
// integer bounds the loop's variable is an integer too.
Opcode emit_loop_head(symtab_index variable) {
    symtab_index& increment = operand(0);
    symtab_index& limit = operand(1);
    const symtab_index initial = operand(2);
    const Opcode op = IsInteger(initial) && IsInteger(limit) && IsInteger(increment) ? FOR_I : FOR;
    if (op == FOR_I) SymTab[variable].declared_type = integer_type;
    if (can_be_assigned(increment)) replace_by_copy(increment);
    if (can_be_assigned(limit)) replace_by_copy(limit);
    emit_words({op, increment, limit, initial, CurrentSub, variable});
    TempFree(initial);
    cg_stack.erase(cg_stack.end() - 3);
    return op;
}

// A call sets the parameters one by one, so a private that one of them might replace before its own turn
// is passed through a copy.
void protect_arguments() {
    const int height = static_cast<int>(cg_stack.size());
    for (int depth = SymTab[CurrentSub].routine->arg_count - 1; depth >= 0; --depth) {
        const symtab_entry& argument = SymTab[operand(depth)];
        if (argument.scope == SCOPE_PRIVATE && argument.var_number < height - depth)
            replace_by_copy(operand(depth));
    }
}

}  // namespace frontend
