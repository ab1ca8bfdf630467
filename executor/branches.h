// The handlers of conditions, jumps and loops.
#pragma once

#include "executor/budget.h"
#include "executor/checks.h"
#include "runtime/operators.h"

namespace executor {

[[noreturn, gnu::cold]] void condition_is_no_atom(Pc pc);

QELM_INLINE bool is_true(Pc pc, object x) {
    if (is_integer(x)) [[likely]]
        return x != 0;
    if (is_sequence(x)) condition_is_no_atom(pc);
    return Dnoteq(number(x), 0) != 0;
}

// Ends an instruction of this length whose last word is its destination. The choice must stay a branch,
// which the processor runs ahead of, and not become a conditional move, which it waits for.
template <int Length>
QELM_INLINE Pc jump_if(bool taken, Pc pc) {
    if (!taken) return pc + Length;
    asm volatile("");
    QELM_SPEND_TURN();  // the front end may make a condition's jump the one back to the start of a loop
    return pc[Length - 1].destination();
}

// Also ENDWHILE and EXIT.
QELM_INLINE Pc opELSE(Pc pc) {
    QELM_SPEND_TURN();
    return pc[1].destination();
}
QELM_INLINE Pc opIF(Pc pc) { return jump_if<3>(!is_true(pc, pc[1].value()), pc); }
QELM_INLINE Pc opWHILE(Pc pc) { return opIF(pc); }
QELM_INLINE Pc opNOT_IFW(Pc pc) { return jump_if<3>(is_true(pc, pc[1].value()), pc); }

// As a whole condition, = compares whole objects.
Pc jump_unless_equal(Pc pc);

template <Opcode Op>
QELM_INLINE Pc jump_unless(Pc pc) {
    const object x = pc[1].value();
    const object y = pc[2].value();
    if (both_integers(x, y)) return jump_if<4>(!operator_of<Op>.integers(x, y), pc);
    if (Op == EQUALS) return jump_unless_equal(pc);
    if (both_doubles(x, y)) {
        return jump_if<4>(!operator_of<Op>.doubles(double_block(x)->value, double_block(y)->value), pc);
    }
    if (is_sequence(x) || is_sequence(y)) condition_is_no_atom(pc);
    return jump_if<4>(!operator_of<Op>.doubles(number(x), number(y)), pc);
}

QELM_INLINE Pc opLESS_IFW(Pc pc) { return jump_unless<LESS>(pc); }
QELM_INLINE Pc opGREATER_IFW(Pc pc) { return jump_unless<GREATER>(pc); }
QELM_INLINE Pc opLESSEQ_IFW(Pc pc) { return jump_unless<LESSEQ>(pc); }
QELM_INLINE Pc opGREATEREQ_IFW(Pc pc) { return jump_unless<GREATEREQ>(pc); }
QELM_INLINE Pc opEQUALS_IFW(Pc pc) { return jump_unless<EQUALS>(pc); }
QELM_INLINE Pc opNOTEQ_IFW(Pc pc) { return jump_unless<NOTEQ>(pc); }

// The left side of `and` or `or`, which decides the whole when its truth is Deciding.
template <bool Deciding, bool KeepsResult>
QELM_INLINE Pc short_circuit(Pc pc) {
    const bool decided = is_true(pc, pc[1].value()) == Deciding;
    if (KeepsResult && decided) store_integer(pc[2].value(), Deciding);
    return jump_if<4>(decided, pc);
}

QELM_INLINE Pc opSC1_AND(Pc pc) { return short_circuit<false, true>(pc); }
QELM_INLINE Pc opSC1_OR(Pc pc) { return short_circuit<true, true>(pc); }
QELM_INLINE Pc opSC1_AND_IF(Pc pc) { return short_circuit<false, false>(pc); }
QELM_INLINE Pc opSC1_OR_IF(Pc pc) { return short_circuit<true, false>(pc); }

QELM_INLINE Pc opSC2_OR(Pc pc) {
    if (is_sequence(pc[1].value())) condition_is_no_atom(pc);
    return deliver_atom<Check::NONE>(pc + 2, pc[1].value());
}

// It follows PROC type variable result. A type that checks its own private passes a copy, which the
// instruction before that has made: ASSIGN variable copy.
QELM_INLINE Pc opTYPE_CHECK(Pc pc) {
    if (!is_true(pc, pc[-1].value())) RTFatalType(pc[-2].slot().is_temporary() ? pc - 6 : pc - 2);
    return pc + 1;
}

void check_loop_values(Pc pc, object current, object limit, object step);

QELM_INLINE bool within_limit(object current, object limit, object step) {
    return binary_op_a<LESS>(step, 0) ? binary_op_a<GREATEREQ>(current, limit)
                                      : binary_op_a<LESSEQ>(current, limit);
}

// FOR step limit initial routine variable exit
QELM_INLINE Pc opFOR(Pc pc) {
    const object step = pc[1].value();
    const object limit = pc[2].value();
    const object initial = pc[3].value();
    if (is_sequence(initial) || is_sequence(limit) || is_sequence(step))
        check_loop_values(pc, initial, limit, step);
    const bool runs = within_limit(initial, limit, step);
    assign_atom(pc[5].value(), initial);
    return jump_if<7>(!runs, pc);
}

// ENDFOR body limit variable step
Pc general_endfor(Pc pc, object step);

QELM_INLINE Pc endfor(Pc pc, object step) {
    QELM_SPEND_TURN();
    const object limit = pc[2].value();
    const object current = pc[3].value();
    if (!is_integer(current) || !is_integer(limit) || !is_integer(step)) [[unlikely]]
        return general_endfor(pc, step);
    const object next = current + step;
    if (step < 0 ? next < limit : next > limit) [[unlikely]]
        return pc + 5;
    pc[3].value() = next;
    return pc[1].destination();
}

QELM_INLINE Pc opENDFOR_GENERAL(Pc pc) { return endfor(pc, pc[4].value()); }
QELM_INLINE Pc opENDFOR_INT_UP1(Pc pc) { return endfor(pc, 1); }

}  // namespace executor
