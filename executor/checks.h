// Assignment, type tests and type checks.
#pragma once

#include "executor/operands.h"
#include "executor/report.h"

namespace executor {

// The check that an instruction's result meets next. The commonest handlers come in a version for each:
// knowing what they have stored, they step over a check that must pass.
enum class Check {
    NONE,
    INTEGER,  // an INTEGER_CHECK of the target follows
    ATOM,     // an ATOM_CHECK of the target follows
    IMPLIED,  // the instruction is an _I form, which stands for its own integer check
};

constexpr int CHECK_KINDS = 4;
constexpr int CHECK_LENGTH = 2;  // in words

QELM_INLINE void require_integer(Pc variable) {
    const object x = variable->value();
    if (is_integer(x)) [[likely]]
        return;
    if (!is_integer_valued(x)) RTFatalType(variable);
}

// Where to go on after storing a result of each kind. `next` is the word after the target.
template <Check check>
QELM_INLINE Pc after_integer(Pc next) {
    return check == Check::INTEGER || check == Check::ATOM ? next + CHECK_LENGTH : next;
}

template <Check check>
QELM_INLINE Pc after_object(Pc next) {
    if (check == Check::IMPLIED) require_integer(next - 1);
    return next;
}

template <Check check>
QELM_INLINE Pc after_double(Pc next) {
    return check == Check::ATOM ? next + CHECK_LENGTH : after_object<check>(next);
}

// Gives the target an atom that stays where it is.
template <Check check>
QELM_INLINE Pc deliver_atom(Pc target, object atom) {
    if (is_integer(atom)) [[likely]] {
        store_integer(target->value(), atom);
        return after_integer<check>(target + 1);
    }
    assign_double(target->value(), atom);
    return after_double<check>(target + 1);
}

template <Check check>
QELM_INLINE Pc assignment(Pc pc) {
    const object x = pc[1].value();
    if (is_atom(x)) [[likely]]
        return deliver_atom<check>(pc + 2, x);
    store(pc[2].value(), take(pc[1].slot()));
    return pc + 3;
}

QELM_INLINE Pc opASSIGN(Pc pc) { return assignment<Check::NONE>(pc); }

QELM_INLINE Pc opIS_AN_INTEGER(Pc pc) { return deliver<1>(pc, is_integer_valued(pc[1].value())); }
QELM_INLINE Pc opIS_AN_ATOM(Pc pc) { return deliver<1>(pc, is_atom(pc[1].value())); }
QELM_INLINE Pc opIS_A_SEQUENCE(Pc pc) { return deliver<1>(pc, is_sequence(pc[1].value())); }
QELM_INLINE Pc opIS_AN_OBJECT(Pc pc) { return deliver<1>(pc, 1); }

QELM_INLINE Pc opINTEGER_CHECK(Pc pc) {
    require_integer(pc + 1);
    return pc + CHECK_LENGTH;
}

QELM_INLINE Pc opATOM_CHECK(Pc pc) {
    if (!is_atom(pc[1].value())) RTFatalType(pc + 1);
    return pc + CHECK_LENGTH;
}

QELM_INLINE Pc opSEQUENCE_CHECK(Pc pc) {
    if (!is_sequence(pc[1].value())) RTFatalType(pc + 1);
    return pc + CHECK_LENGTH;
}

QELM_INLINE Pc opGLOBAL_INIT_CHECK(Pc pc) {
    if (is_unassigned(pc[1].value())) RTFatal(pc, "not initialized");
    return pc + CHECK_LENGTH;
}

}  // namespace executor
