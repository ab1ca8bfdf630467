// How handlers use up their operands and deliver their results.
#pragma once

#include <cmath>

#include "executor/state.h"

namespace executor {

// Keeps the common path straight. Unlike [[likely]], it can mark each part of a condition.
QELM_INLINE bool usually(bool condition) { return __builtin_expect(condition, true); }

QELM_INLINE bool both_integers(object x, object y) {
    return usually(is_integer(x)) && usually(is_integer(y));
}
// In one test: a double lies less than DOUBLE_WORDS above DOUBLE_TAG, and so does the bitwise or of two such
// distances. A pair whose or reaches it is taken for no pair of doubles, which costs time but no accuracy.
QELM_INLINE bool both_doubles(object x, object y) {
    constexpr std::uint32_t DOUBLE_WORDS = static_cast<std::uint32_t>(NOVALUE_WORD) - DOUBLE_TAG;
    const std::uint32_t above_x = static_cast<std::uint32_t>(x) - DOUBLE_TAG;
    const std::uint32_t above_y = static_cast<std::uint32_t>(y) - DOUBLE_TAG;
    return usually((above_x | above_y) < DOUBLE_WORDS);
}

QELM_INLINE bool is_unassigned(object x) {
    return x == NOVALUE_WORD || (is_double(x) && double_block(x)->value == frontend::NOVALUE_NUMBER);
}

QELM_INLINE bool is_unshared_double(object x) { return usually(is_double(x)) && usually(ref_count(x) == 1); }

// A reference to an operand's value. A temporary hands over its own.
QELM_INLINE object take(Slot& operand) {
    const object x = operand.value;
    if (!is_counted(x)) return x;
    if (operand.is_temporary()) {
        operand.value = NOVALUE_WORD;
    } else {
        ++ref_count(x);
    }
    return x;
}

// After the last use of an operand that was only read.
QELM_INLINE void discard(Slot& operand) {
    if (operand.is_temporary() && is_sequence(operand.value)) store(operand.value, NOVALUE_WORD);
}

// Discards the operands from `first` up to the target word, once the result is stored. The target may be
// one of them.
QELM_INLINE void discard_operands(Pc first, Pc target) {
    for (Pc operand = first; operand != target; ++operand) {
        if (&operand->slot() != &target->slot()) discard(operand->slot());
    }
}

// Ends an instruction of this many operands and a target. Takes over the result's reference.
template <int Operands>
QELM_INLINE Pc deliver(Pc pc, object result) {
    const Pc target = pc + Operands + 1;
    store(target->value(), result);
    discard_operands(pc + 1, target);
    return target + 1;
}

QELM_INLINE void store_integer(object& place, object n) {
    const object old = std::exchange(place, n);
    if (is_counted(old)) [[unlikely]]
        DeRef1(old);
}

QELM_INLINE void store_double(object& place, double value) {
    if (is_unshared_double(place)) {
        double_block(place)->value = value;
    } else {
        store(place, NewDouble(value));
    }
}

// Gives a place the value of a double that stays where it is. A not-a-number equals only its own block,
// so that one is always shared.
QELM_INLINE void assign_double(object& place, object d) {
    const double value = double_block(d)->value;
    if (is_unshared_double(place) && usually(!std::isnan(value))) {
        double_block(place)->value = value;
    } else {
        store(place, Ref(d));
    }
}

QELM_INLINE void assign_atom(object& place, object atom) {
    if (is_integer(atom)) [[likely]] {
        store_integer(place, atom);
    } else {
        assign_double(place, atom);
    }
}

}  // namespace executor
