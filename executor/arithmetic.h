// The handlers of the operators. Atoms are dealt with inline, and sequences by the library.
#pragma once

#include "executor/checks.h"
#include "runtime/operators.h"
#include "runtime/platform.h"

namespace executor {

// Whether the result of two integers is an integer too. A divisor is not 0.
template <Opcode Op>
QELM_INLINE bool stays_integer(object x, object y) {
    // A refusal is no error: arithmetic then computes the result in floating point. The divisions
    // rely on the zero test made there beforehand.
    switch (Op) {
    case PLUS: return fits_integer(x + y);
    case MINUS: return fits_integer(x - y);
    case MULTIPLY: return product_is_small<16>(x, y);
    // 6 / 2 stays an integer, while 7 / 2 leaves a remainder and becomes 3.5.
    case DIVIDE: return x % y == 0 && fits_integer(x / y);
    // Only MININT divided by -1 could leave the range, but MININT is refused whatever the divisor.
    case FLOOR_DIV: return x != MININT;
    // A remainder is smaller in size than its divisor, so it fits.
    default: return true;
    }
}

template <Opcode Op>
QELM_INLINE object integer_result(object x, object y) {
    switch (Op) {
    case PLUS: return x + y;
    case MINUS: return x - y;
    case MULTIPLY: return x * y;
    case DIVIDE: return x / y;
    // C++ division rounds towards zero, so an inexact quotient of operands with different signs is
    // lowered by one. For -7 and 2, it is -3 with remainder -1, which gives -4; for -6 and 2, it
    // stays -3.
    case FLOOR_DIV: return x / y - (x % y != 0 && (x < 0) != (y < 0));
    default: return x % y;
    }
}

template <Opcode Op>
QELM_INLINE double real_result(double x, double y) {
    switch (Op) {
    case PLUS: return x + y;
    case MINUS: return x - y;
    case MULTIPLY: return x * y;
    case DIVIDE: return x / y;
    case FLOOR_DIV: return std::floor(x / y);
    default: return truncating_remainder(x, y);
    }
}

// On Linux, one integer is divided by another through the reciprocal, in extended precision.
template <Opcode Op>
QELM_INLINE double double_result(object x, object y) {
    // The order matters: the reciprocal is rounded before it is multiplied, so x / y could differ
    // in the last digit.
    if (Op == DIVIDE && platform::QLINUX && is_integer(x) && is_integer(y))
        return static_cast<double>(1.0L / y * x);
    return real_result<Op>(number(x), number(y));
}

// These finish an instruction through the library. `second` is the value that its second word stands for.
Pc general_binary(Pc pc, Opcode op);
Pc general_with_constant(Pc pc, Opcode op, object second);
Pc general_unary(Pc pc, Opcode op);

// The second operand is the instruction's own, unless the opcode implies a Constant.
template <Opcode Op, Check check, object Constant = 0>
QELM_INLINE Pc arithmetic(Pc pc) {
    // The instruction has four words: opcode, two operands and the target. The cases run from
    // cheapest to most general, and the check is applied to whatever was stored.
    const object x = pc[1].value();
    const object y = Constant != 0 ? Constant : pc[2].value();
    if constexpr (Op == DIVIDE || Op == FLOOR_DIV || Op == REMAINDER) {
        // This must come before stays_integer, where a zero divisor would be undefined behaviour.
        // A sequence as divisor is not looked into here.
        if (y == 0 || (is_double(y) && number(y) == 0)) {
            RTFatal(pc, Op == REMAINDER ? "Can't get remainder of a number divided by 0"
                                        : "attempt to divide by 0");
        }
    }
    if (both_integers(x, y) && usually(stays_integer<Op>(x, y))) {
        store_integer(pc[3].value(), integer_result<Op>(x, y));
        return after_integer<check>(pc + 4);
    }
    // An implied constant is an integer, so this case is left out for it.
    if (Constant == 0 && both_doubles(x, y)) {
        store_double(pc[3].value(), real_result<Op>(double_block(x)->value, double_block(y)->value));
        return after_double<check>(pc + 4);
    }
    // Reached by an integer with a double, and by two integers whose result is no integer, such as
    // 7 / 2.
    if (usually(is_atom(x)) && usually(is_atom(y))) {
        store_double(pc[3].value(), double_result<Op>(x, y));
        return after_double<check>(pc + 4);
    }
    // At least one operand is a sequence. With an implied constant, the second word is no operand,
    // so general_binary must not read it.
    return after_object<check>(Constant != 0 ? general_with_constant(pc, Op, y) : general_binary(pc, Op));
}

template <Check check>
constexpr Handler addition = arithmetic<PLUS, check>;
// The constant is a template argument in which 0 means none, so 0 itself cannot be implied.
template <Check check>
constexpr Handler increment = arithmetic<PLUS, check, 1>;
template <Check check>
constexpr Handler subtraction = arithmetic<MINUS, check>;
template <Check check>
constexpr Handler multiplication = arithmetic<MULTIPLY, check>;
template <Check check>
constexpr Handler division = arithmetic<DIVIDE, check>;

QELM_INLINE Pc opPLUS(Pc pc) { return addition<Check::NONE>(pc); }
QELM_INLINE Pc opPLUS1(Pc pc) { return increment<Check::NONE>(pc); }
QELM_INLINE Pc opMINUS(Pc pc) { return subtraction<Check::NONE>(pc); }
QELM_INLINE Pc opMULTIPLY(Pc pc) { return multiplication<Check::NONE>(pc); }
QELM_INLINE Pc opDIVIDE(Pc pc) { return division<Check::NONE>(pc); }
// The divisor is fixed at 2, so the test for zero never succeeds.
QELM_INLINE Pc opDIV2(Pc pc) { return arithmetic<DIVIDE, Check::NONE, 2>(pc); }
QELM_INLINE Pc opFLOOR_DIV(Pc pc) { return arithmetic<FLOOR_DIV, Check::NONE>(pc); }
QELM_INLINE Pc opREMAINDER(Pc pc) { return arithmetic<REMAINDER, Check::NONE>(pc); }

QELM_INLINE Pc opFLOOR_DIV2(Pc pc) {
    const object x = pc[1].value();
    if (!is_integer(x)) return arithmetic<FLOOR_DIV, Check::NONE, 2>(pc);
    // The shift rounds down, as floor division must: -7 gives -4. Halving cannot leave the integer
    // range, so no check is needed.
    store_integer(pc[3].value(), x >> 1);
    return pc + 4;
}

// The other operators are the library's as they stand.
template <Opcode Op>
QELM_INLINE Pc binary(Pc pc) {
    const object x = pc[1].value();
    const object y = pc[2].value();
    if (both_integers(x, y)) {
        store(pc[3].value(), operator_of<Op>.integers(x, y));
        return pc + 4;
    }
    // Sequences must be gone before number is called below, which is meant for atoms.
    if (is_sequence(x) || is_sequence(y)) return general_binary(pc, Op);
    store(pc[3].value(), operator_of<Op>.doubles(number(x), number(y)));
    return pc + 4;
}

template <Opcode Op>
QELM_INLINE Pc unary(Pc pc) {
    // There is one operand, so the target is the second word and the next instruction is three
    // words on.
    const object x = pc[1].value();
    if (is_sequence(x)) [[unlikely]]
        return general_unary(pc, Op);
    store(pc[2].value(), is_integer(x) ? operator_of<Op>.integer(x) : operator_of<Op>.real(number(x)));
    return pc + 3;
}

// An integer and a double are compared as doubles: 2 < 2.5 is decided as 2.0 < 2.5.
QELM_INLINE Pc opLESS(Pc pc) { return binary<LESS>(pc); }
QELM_INLINE Pc opGREATER(Pc pc) { return binary<GREATER>(pc); }
QELM_INLINE Pc opLESSEQ(Pc pc) { return binary<LESSEQ>(pc); }
QELM_INLINE Pc opGREATEREQ(Pc pc) { return binary<GREATEREQ>(pc); }
QELM_INLINE Pc opEQUALS(Pc pc) { return binary<EQUALS>(pc); }
QELM_INLINE Pc opNOTEQ(Pc pc) { return binary<NOTEQ>(pc); }
QELM_INLINE Pc opAND(Pc pc) { return binary<AND>(pc); }
QELM_INLINE Pc opOR(Pc pc) { return binary<OR>(pc); }
QELM_INLINE Pc opXOR(Pc pc) { return binary<XOR>(pc); }
QELM_INLINE Pc opAND_BITS(Pc pc) { return binary<AND_BITS>(pc); }
QELM_INLINE Pc opOR_BITS(Pc pc) { return binary<OR_BITS>(pc); }
QELM_INLINE Pc opXOR_BITS(Pc pc) { return binary<XOR_BITS>(pc); }
QELM_INLINE Pc opPOWER(Pc pc) { return binary<POWER>(pc); }

QELM_INLINE Pc opUMINUS(Pc pc) { return unary<UMINUS>(pc); }
QELM_INLINE Pc opNOT(Pc pc) { return unary<NOT>(pc); }
QELM_INLINE Pc opNOT_BITS(Pc pc) { return unary<NOT_BITS>(pc); }
// An integer takes the integer form here, and only a double such as 2.5 the real one.
QELM_INLINE Pc opFLOOR(Pc pc) { return unary<FLOOR>(pc); }
QELM_INLINE Pc opRAND(Pc pc) { return unary<RAND>(pc); }
QELM_INLINE Pc opSQRT(Pc pc) { return unary<SQRT>(pc); }
QELM_INLINE Pc opSIN(Pc pc) { return unary<SIN>(pc); }
QELM_INLINE Pc opCOS(Pc pc) { return unary<COS>(pc); }
QELM_INLINE Pc opTAN(Pc pc) { return unary<TAN>(pc); }
QELM_INLINE Pc opARCTAN(Pc pc) { return unary<ARCTAN>(pc); }
QELM_INLINE Pc opLOG(Pc pc) { return unary<LOG>(pc); }

}  // namespace executor
