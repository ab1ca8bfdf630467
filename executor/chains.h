// Two instructions in one step, where the first computes a double that only the second reads.
#pragma once

#include "executor/arithmetic.h"
#include "executor/branches.h"

namespace executor {

// An operator that the linker has chained to the next instruction runs apart from it in every case but
// the double one: that next instruction then runs by itself.
template <Opcode Op>
[[gnu::noinline]] Pc arithmetic_apart(Pc pc) {
    return arithmetic<Op, Check::NONE>(pc);
}

// Ends the first instruction of a chain, so that the second runs by itself.
QELM_INLINE Pc finish_apart(Pc pc, double result) {
    store_double(pc[3].value(), result);
    return pc + 4;
}

// Then is the operator that a comparison jump stands for, or that operator itself.
template <Opcode Then>
constexpr bool is_jump = Then >= LESS_IFW&& Then <= GREATER_IFW;

template <Opcode Then>
constexpr Opcode compared_by = is_jump<Then> ? static_cast<Opcode>(Then - (LESS_IFW - LESS)) : Then;

// Fuses First a b t with the next instruction, an operator or a comparison jump named by Then, that reads the
// temporary t as its operand number Operand and nowhere else, and after which nothing reads t: when a and b
// are doubles, the second one takes their result from where it was computed instead of from t, when its
// other operand is a double too, and t is left as it was. Check is the second one's.
template <Opcode First, Opcode Then, Check check, int Operand>
QELM_INLINE Pc chained(Pc pc) {
    const object x = pc[1].value();
    const object y = pc[2].value();
    if constexpr (First == DIVIDE) {
        if (y == 0 || (is_double(y) && number(y) == 0)) [[unlikely]]
            return arithmetic_apart<First>(pc);
    }
    if (both_integers(x, y) && usually(stays_integer<First>(x, y))) {
        store_integer(pc[3].value(), integer_result<First>(x, y));
        return pc + 4;
    }
    if (!both_doubles(x, y)) [[unlikely]]
        return arithmetic_apart<First>(pc);
    const double result = real_result<First>(double_block(x)->value, double_block(y)->value);

    const Pc next = pc + 4;
    const object other = next[Operand == 1 ? 2 : 1].value();
    if (!is_double(other)) [[unlikely]]
        return finish_apart(pc, result);
    const double value = double_block(other)->value;
    const double left = Operand == 1 ? result : value;
    const double right = Operand == 1 ? value : result;
    if constexpr (is_jump<Then>) {
        return jump_if<4>(!operator_of<compared_by<Then>>.doubles(left, right), next);
    } else {
        if (Then == DIVIDE && right == 0) [[unlikely]]
            return finish_apart(pc, result);
        store_double(next[3].value(), real_result<Then>(left, right));
        return after_double<check>(next + 4);
    }
}

}  // namespace executor
