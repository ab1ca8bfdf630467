// Each operator on two atoms (or one): a function for integers, and one with a leading D for doubles.
// They are inline so that the executor and the loops over sequences pay no call for the common cases.
#pragma once

#include <cmath>

#include "runtime/allocator.h"
#include "runtime/fatal.h"

namespace runtime {

// The sum or difference of two integers, which never overflows the word.
QELM_INLINE object integer_or_double(std::int32_t n) { return fits_integer(n) ? n : NewDouble(n); }

QELM_INLINE object add(object a, object b) { return integer_or_double(a + b); }
QELM_INLINE object minus(object a, object b) { return integer_or_double(a - b); }
QELM_INLINE object uminus(object a) { return integer_or_double(-a); }

// A product stays an integer only where its factors' sizes alone prove that it fits.
template <int Bits>
constexpr bool product_is_small(object a, object b) {
    constexpr object A_BOUND = 1 << (Bits - 1);
    constexpr object B_MAX = MAXINT / A_BOUND / 2;
    return a >= -A_BOUND && a < A_BOUND && b >= -B_MAX && b <= B_MAX;
}

QELM_INLINE object multiply(object a, object b) {
    const bool small = product_is_small<16>(a, b) || product_is_small<16>(b, a) ||
                       product_is_small<8>(a, b) || product_is_small<8>(b, a);
    return small ? a * b : NewDouble(static_cast<double>(a) * b);
}

QELM_INLINE object Dadd(double a, double b) { return NewDouble(a + b); }
QELM_INLINE object Dminus(double a, double b) { return NewDouble(a - b); }
QELM_INLINE object Duminus(double a) { return NewDouble(-a); }
QELM_INLINE object Dmultiply(double a, double b) { return NewDouble(a * b); }

QELM_INLINE object Ddivide(double a, double b) {
    if (b == 0) RTFatal("attempt to divide by 0");
    return NewDouble(a / b);
}

QELM_INLINE object divide(object a, object b) {
    return b != 0 && a % b == 0 ? make_atom(a / b) : Ddivide(a, b);
}

// The remainder with the dividend's sign, for a divisor that is not 0.
QELM_INLINE double truncating_remainder(double a, double b) {
    // Doubles are often whole numbers that a product pushed out of the integers, and fmod is slow.
    constexpr double EXACT_BELOW = 0x1p53;
    if (std::abs(a) < EXACT_BELOW && std::abs(b) < EXACT_BELOW) {
        const auto whole_a = static_cast<std::int64_t>(a);
        const auto whole_b = static_cast<std::int64_t>(b);
        if (static_cast<double>(whole_a) == a && static_cast<double>(whole_b) == b) {
            return std::copysign(static_cast<double>(whole_a % whole_b), a);
        }
    }
    return std::fmod(a, b);
}

QELM_INLINE object Dremainder(double a, double b) {
    if (b == 0) RTFatal("can't get remainder of a number divided by 0");
    return NewDouble(truncating_remainder(a, b));
}

QELM_INLINE object qremainder(object a, object b) { return b != 0 ? a % b : Dremainder(a, b); }

QELM_INLINE object less(object a, object b) { return a < b; }
QELM_INLINE object greater(object a, object b) { return a > b; }
QELM_INLINE object lesseq(object a, object b) { return a <= b; }
QELM_INLINE object greatereq(object a, object b) { return a >= b; }
QELM_INLINE object equals(object a, object b) { return a == b; }
QELM_INLINE object noteq(object a, object b) { return a != b; }

// A not-a-number is both less than and equal to everything, and so also counts as false.
QELM_INLINE object Dless(double a, double b) { return !(a >= b); }
QELM_INLINE object Dgreater(double a, double b) { return a > b; }
QELM_INLINE object Dlesseq(double a, double b) { return !(a > b); }
QELM_INLINE object Dgreatereq(double a, double b) { return a >= b; }
QELM_INLINE object Dnoteq(double a, double b) { return std::islessgreater(a, b); }
QELM_INLINE object Dequals(double a, double b) { return !Dnoteq(a, b); }

QELM_INLINE object q_and(object a, object b) { return a != 0 && b != 0; }
QELM_INLINE object q_or(object a, object b) { return a != 0 || b != 0; }
QELM_INLINE object q_xor(object a, object b) { return (a != 0) != (b != 0); }
QELM_INLINE object q_not(object a) { return a == 0; }

QELM_INLINE object Dand(double a, double b) { return q_and(Dnoteq(a, 0), Dnoteq(b, 0)); }
QELM_INLINE object Dor(double a, double b) { return q_or(Dnoteq(a, 0), Dnoteq(b, 0)); }
QELM_INLINE object Dxor(double a, double b) { return q_xor(Dnoteq(a, 0), Dnoteq(b, 0)); }
QELM_INLINE object Dnot(double a) { return Dequals(a, 0); }

QELM_INLINE object and_bits(object a, object b) { return a & b; }
QELM_INLINE object or_bits(object a, object b) { return a | b; }
QELM_INLINE object xor_bits(object a, object b) { return a ^ b; }
QELM_INLINE object not_bits(object a) { return ~a; }

// The bits of a number that fits 32 of them, signed or unsigned.
QELM_INLINE std::int32_t check32(double a) {
    if (!(a >= INT32_MIN && a <= UINT32_MAX)) RTFatal("bitwise operations are limited to 32-bit numbers");
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a));
}

QELM_INLINE object Dand_bits(double a, double b) { return make_atom(check32(a) & check32(b)); }
QELM_INLINE object Dor_bits(double a, double b) { return make_atom(check32(a) | check32(b)); }
QELM_INLINE object Dxor_bits(double a, double b) { return make_atom(check32(a) ^ check32(b)); }
QELM_INLINE object Dnot_bits(double a) { return make_atom(~check32(a)); }

QELM_INLINE object q_floor(object a) { return a; }
QELM_INLINE object Dq_floor(double a) { return NewDouble(std::floor(a)); }

object power(object base, object exponent);
object Dpower(double base, double exponent);

// These treat an integer as the double that it equals.
object Dq_sqrt(double a);
object Dq_log(double a);
object Dq_sin(double a);
object Dq_cos(double a);
object Dq_tan(double a);
object Dq_arctan(double a);
object DRandom(double limit);

QELM_INLINE object q_sqrt(object a) { return Dq_sqrt(a); }
QELM_INLINE object q_log(object a) { return Dq_log(a); }
QELM_INLINE object q_sin(object a) { return Dq_sin(a); }
QELM_INLINE object q_cos(object a) { return Dq_cos(a); }
QELM_INLINE object q_tan(object a) { return Dq_tan(a); }
QELM_INLINE object q_arctan(object a) { return Dq_arctan(a); }
QELM_INLINE object Random(object limit) { return DRandom(limit); }

}  // namespace runtime
