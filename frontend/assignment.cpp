/*
 * Parses an assignment and emits its code in the order target, subscripts, right side, store. A
 * target with two or more subscripts is reached by a path, which holds all but the last. Whether
 * the path must start from a copy is known only after the right side has been parsed, so the
 * path's first opcode is patched then. target_use carries what parsing has found to that decision,
 * and so is reset before the subscripts are read.
 */
#include "frontend/assignment.h"

#include "frontend/code.h"
#include "frontend/emit.h"
#include "frontend/error.h"
#include "frontend/expressions.h"
#include "frontend/initialization.h"
#include "frontend/lookahead.h"
#include "frontend/options.h"
#include "frontend/symtab.h"
#include "frontend/temporaries.h"

namespace frontend {
namespace {

using namespace runtime;

// The subscripts of a target. All but the last are gathered into a path while they are read.
struct Subscripts {
    int count = 0;
    bool is_slice = false;
    int path_start = 0;  // the position of the LHS_SUBS1

    bool has_path() const { return count > 1; }
};

// A plain = needs only store; a compound sign emits fetch, the operator and then store_fetched.
struct StoreOpcodes {
    Opcode fetch;
    Opcode store;
    Opcode store_fetched;
};

// By whether the target has a path, then by whether it ends in a slice.
constexpr StoreOpcodes store_opcodes[2][2] = {
    {{ASSIGN_OP_SUBS, ASSIGN_SUBS, ASSIGN_SUBS2}, {ASSIGN_OP_SLICE, ASSIGN_SLICE, ASSIGN_SLICE}},
    {{PASSIGN_OP_SUBS, PASSIGN_SUBS, PASSIGN_SUBS}, {PASSIGN_OP_SLICE, PASSIGN_SLICE, PASSIGN_SLICE}},
};

// Variables whose numbers differ by a multiple of VARIABLE_EFFECT_BITS share a bit, so a match in
// needs_copy can be a false one, which costs a needless copy.
std::int32_t effect_of_assigning(symtab_index variable) {
    return SymTab[variable].scope == SCOPE_PRIVATE ? 0 : 1 << (variable % VARIABLE_EFFECT_BITS);
}

void require_changeable(symtab_index variable) {
    UndefinedVar(variable);
    if (is_loop_variable(variable)) CompileErr("may not assign to a for-loop variable");
    if (SymTab[variable].mode == MODE_CONSTANT) CompileErr("may not change the value of a constant");
}

Subscripts target_subscripts(symtab_index variable) {
    Subscripts subscripts;
    // A slice must come last: in x[1..2][3] the second bracket is left for assignment_sign, which
    // rejects it.
    while (!subscripts.is_slice && accept(TOKEN_LEFT_SQUARE)) {
        // For x[i][j][k], the first bracket emits no path opcode, the second emits LHS_SUBS1 and
        // the third LHS_SUBS, while k is left for the store.
        if (++subscripts.count == 1) {
            InitCheck(variable, true);
        } else if (subscripts.count == 2) {
            subscripts.path_start = here();
            emit_op(LHS_SUBS1);
        } else {
            emit_op(LHS_SUBS);
        }
        subscripts.is_slice = Subscript(subscripts.has_path() ? PLENGTH : LENGTH);
    }
    return subscripts;
}

TokenKind assignment_sign() {
    const TokenKind sign = next_token().kind;
    if (sign == TOKEN_EQUALS || (sign >= TOKEN_PLUS_ASSIGN && sign <= TOKEN_CONCAT_ASSIGN)) return sign;
    CompileErr("Syntax error - expected to see =, +=, -=, *=, /= or &=");
}

void assign_variable(symtab_index variable, TokenKind sign) {
    if (sign == TOKEN_EQUALS) {
        Expr();
        InitCheck(variable, false);
    } else {
        InitCheck(variable, true);
        SymTab[variable].usage |= USAGE_READ;
        emit_opnd(variable);
        Expr();
        emit_assign_op(sign);
    }
    emit_op(ASSIGN);
    TypeCheck(variable);
}

// The path must lead into a copy of the variable when the right side may assign that variable, or is
// itself a part of it that contains the target.
bool needs_copy(symtab_index variable, const Subscripts& subscripts) {
    if ((target_use.side_effect_calls & effect_of_assigning(variable)) != 0) return true;
    // For x[1][2] the depth is 2, so a right side of one factor at level 1 asks for a copy. A
    // slice counts as one level more.
    const int target_depth = subscripts.count + (subscripts.is_slice ? 1 : 0);
    const int level = target_use.lhs_subs_level;
    return target_use.factors == 1 && level != TargetUse::UNUSED && level < target_depth;
}

void finish_path(symtab_index variable, const Subscripts& subscripts) {
    if (!needs_copy(variable, subscripts)) return TempFree(lhs_subs1_copy_temp);
    // The store has been emitted by now, so the ASSIGN below gives the variable the copy with the
    // change already in it.
    backpatch(subscripts.path_start, LHS_SUBS1_COPY);
    emit_opnd(variable);
    emit_opnd(lhs_subs1_copy_temp);
    emit_op(ASSIGN);
}

void assign_part(symtab_index variable, const Subscripts& subscripts, TokenKind sign) {
    // What the subscripts left in these two must not count as the right side's; side_effect_calls
    // keeps what it has gathered.
    target_use.factors = 0;
    target_use.lhs_subs_level = TargetUse::UNUSED;
    Expr();
    const StoreOpcodes& opcodes = store_opcodes[subscripts.has_path()][subscripts.is_slice];
    if (sign == TOKEN_EQUALS) {
        emit_op(opcodes.store);
    } else {
        emit_op(opcodes.fetch);
        emit_assign_op(sign);
        emit_op(opcodes.store_fetched);
    }
    if (subscripts.has_path()) finish_path(variable, subscripts);
    // Changing a part leaves a sequence a sequence, so a variable declared as one needs no check.
    if (options.OpTypeCheck && SymTab[variable].declared_type != sequence_type) TypeCheck(variable);
}

}  // namespace

void Assignment(symtab_index variable) {
    require_changeable(variable);
    SymTab[CurrentSub].routine->effect |= effect_of_assigning(variable);
    SymTab[variable].usage |= USAGE_WRITTEN;
    target_use = {.left_sym = variable};
    emit_opnd(variable);
    const Subscripts subscripts = target_subscripts(variable);
    const TokenKind sign = assignment_sign();
    if (subscripts.count == 0) {
        assign_variable(variable, sign);
    } else {
        assign_part(variable, subscripts, sign);
    }
    if (options.OpTrace) emit_op(DISPLAY_VAR, variable);
}

}  // namespace frontend
