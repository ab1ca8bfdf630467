// Most numerals have few digits and a small exponent, and then their digits and the power of ten are both
// doubles exactly, so one multiplication or division, which rounds once, gives the nearest double. Every
// other numeral is worked out exactly, in whole numbers of up to 4096 bits.
#include "frontend/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <compare>
#include <limits>
#include <optional>
#include <span>

namespace frontend {
namespace {

constexpr int DECIMAL = 10;
constexpr int LIMB_BITS = 32;
constexpr int LIMB_DIGITS = 9;  // 10 ^ 9 is the largest power of ten in a limb

// The digits that fit in 64 bits, as many as always make a double exactly, and the whole number up to which
// all are doubles.
constexpr int WORD_DIGITS = 19;
constexpr int EXACT_DIGITS = std::numeric_limits<double>::digits10;
constexpr std::uint64_t LARGEST_EXACT_WHOLE = std::uint64_t{1} << std::numeric_limits<double>::digits;
constexpr std::array<double, 23> EXACT_POWERS = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t LARGEST_EXACT_POWER = EXACT_POWERS.size() - 1;

// A numeral whose first digit stands for a higher power of ten than this is past the largest double (about
// 1.8e308); one whose first digit stands for a lower power is below half the smallest (about 4.9e-324).
constexpr std::int64_t HIGHEST_PLACE = 308;
constexpr std::int64_t LOWEST_PLACE = -324;
// A value halfway between two doubles has at most 768 significant digits. Beyond these, all that matters of
// the digits is that they are not all 0, which a last digit 1 says as well.
constexpr std::int64_t KEPT_DIGITS = 800;

constexpr int FRACTION_BITS = std::numeric_limits<double>::digits - 1;
constexpr std::int64_t EXPONENT_BIAS = std::numeric_limits<double>::max_exponent - 1;
constexpr std::uint64_t INFINITY_BITS = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
// The value of the last bit of the smallest doubles is 2 ^ -1074.
constexpr std::int64_t LOWEST_SCALE = std::numeric_limits<double>::min_exponent - 1 - FRACTION_BITS;

constexpr std::array<std::uint32_t, LIMB_DIGITS + 1> LIMB_POWERS = [] {
    std::array<std::uint32_t, LIMB_DIGITS + 1> powers = {1};
    for (int i = 1; i <= LIMB_DIGITS; ++i) powers[i] = powers[i - 1] * DECIMAL;
    return powers;
}();

// The digits of the whole part and the fraction as one text.
struct Digits {
    std::string_view whole;
    std::string_view fraction;

    // Hands visit the value of each digit from the index start to the one before the index end, in order.
    template <typename Visit>
    void each(std::int64_t start, std::int64_t end, Visit visit) const {
        const std::int64_t split = std::ssize(whole);
        for (std::int64_t i = start; i < std::min(end, split); ++i) visit(whole[i] - '0');
        for (std::int64_t i = std::max(start, split); i < end; ++i) visit(fraction[i - split] - '0');
    }
};

// A whole number, its lowest 32 bits first, with no limb 0 at the top. The largest that a numeral needs is
// one of 801 digits times 2 ^ 1075, of 3736 bits.
constexpr int MOST_LIMBS = 128;
struct Natural {
    std::array<std::uint32_t, MOST_LIMBS> limbs;
    int size = 0;

    std::uint32_t operator[](int i) const { return i < size ? limbs[i] : 0; }
    void trim() {
        while (size > 0 && limbs[size - 1] == 0) --size;
    }
};

void multiply_add(Natural& x, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < x.size; ++i) {
        carry += std::uint64_t{x.limbs[i]} * factor;
        x.limbs[i] = static_cast<std::uint32_t>(carry);
        carry >>= LIMB_BITS;
    }
    if (carry != 0) x.limbs[x.size++] = static_cast<std::uint32_t>(carry);
}

void multiply_by_power_of_ten(Natural& x, std::int64_t exponent) {
    for (; exponent > 0; exponent -= LIMB_DIGITS) {
        multiply_add(x, LIMB_POWERS[std::min<std::int64_t>(exponent, LIMB_DIGITS)], 0);
    }
}

void shift_left(Natural& x, std::int64_t bits) {
    if (x.size == 0 || bits == 0) return;
    const int limbs = static_cast<int>(bits / LIMB_BITS);
    const int within = static_cast<int>(bits % LIMB_BITS);
    x.limbs[x.size + limbs] = 0;
    for (int i = x.size - 1; i >= 0; --i) {
        const std::uint64_t moved = std::uint64_t{x.limbs[i]} << within;
        x.limbs[i + limbs + 1] |= static_cast<std::uint32_t>(moved >> LIMB_BITS);
        x.limbs[i + limbs] = static_cast<std::uint32_t>(moved);
    }
    std::fill_n(x.limbs.begin(), limbs, 0);
    x.size += limbs + 1;
    x.trim();
}

std::strong_ordering compare(const Natural& a, const Natural& b) {
    if (a.size != b.size) return a.size <=> b.size;
    const auto a_limbs = std::span(a.limbs).first(a.size);
    const auto b_limbs = std::span(b.limbs).first(b.size);
    return std::lexicographical_compare_three_way(a_limbs.rbegin(), a_limbs.rend(), b_limbs.rbegin(),
                                                  b_limbs.rend());
}

// x - y × factor × 2 ^ (32 × offset), which must not be below 0.
void subtract_multiple(Natural& x, const Natural& y, std::uint32_t factor, int offset = 0) {
    std::uint64_t carry = 0;
    std::uint32_t borrow = 0;
    for (int i = 0; i + offset < x.size; ++i) {
        const std::uint64_t product = std::uint64_t{y[i]} * factor + carry;
        carry = product >> LIMB_BITS;
        const std::uint64_t taken = (product & UINT32_MAX) + borrow;
        borrow = x.limbs[i + offset] < taken;
        x.limbs[i + offset] = static_cast<std::uint32_t>(x.limbs[i + offset] - taken);
    }
    x.trim();
}

std::int64_t bit_length(const Natural& x) {
    return x.size == 0 ? 0 : LIMB_BITS * (x.size - 1) + std::bit_width(x.limbs[x.size - 1]);
}

// 2 ^ exponent, for the exponent of a normal double.
double power_of_two(std::int64_t exponent) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + EXPONENT_BIAS) << FRACTION_BITS);
}

// About x / 2 ^ shift, from the highest 64 bits of x.
double approximately(const Natural& x, std::int64_t shift) {
    const std::int64_t from = std::max(bit_length(x) - 64, shift);
    const auto limb = static_cast<int>(from / LIMB_BITS);
    const int within = static_cast<int>(from % LIMB_BITS);
    const std::uint64_t low = x[limb] | std::uint64_t{x[limb + 1]} << LIMB_BITS;
    const std::uint64_t high = x[limb + 2];
    const std::uint64_t bits = low >> within | (within == 0 ? 0 : high << (2 * LIMB_BITS - within));
    return static_cast<double>(bits) * power_of_two(from - shift);
}

// The quotient, which must be below 2 ^ 53; the remainder is left in the dividend. The two readings of the
// leading bits and their division each round by at most half a unit of the 53rd bit, so their quotient is
// within 3 of the true one, and less a margin of 4 it is not above it. A few subtractions finish the work.
constexpr std::uint64_t GUESS_MARGIN = 4;

std::uint64_t divide(Natural& dividend, const Natural& divisor) {
    const std::int64_t shift = std::max<std::int64_t>(bit_length(divisor) - 64, 0);
    const double estimate = approximately(dividend, shift) / approximately(divisor, shift);
    std::uint64_t quotient =
        estimate > GUESS_MARGIN ? static_cast<std::uint64_t>(estimate) - GUESS_MARGIN : 0;
    subtract_multiple(dividend, divisor, static_cast<std::uint32_t>(quotient >> LIMB_BITS), 1);
    subtract_multiple(dividend, divisor, static_cast<std::uint32_t>(quotient));
    for (; compare(dividend, divisor) >= 0; ++quotient) subtract_multiple(dividend, divisor, 1);
    return quotient;
}

// value × 10 ^ power, when both are doubles exactly, so that one operation rounds it; else nothing. That
// holds only where doubles are worked out in doubles (on i386 in SSE registers): in the x87's wider registers
// the product would be rounded twice, and so a build that works that way does not compile.
static_assert(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0,
              "a double must be rounded once, to its own precision, by every multiplication and division");
std::optional<double> scaled_exactly(std::uint64_t value, std::int64_t power) {
    if (value > LARGEST_EXACT_WHOLE || power < -LARGEST_EXACT_POWER || power > LARGEST_EXACT_POWER) return {};
    const auto whole = static_cast<double>(value);
    return power < 0 ? whole / EXACT_POWERS[-power] : whole * EXACT_POWERS[power];
}

// digits[first ..] × 10 ^ exponent, a count of digits of which the first is not 0.
double exact_nearest(const Digits& digits, std::int64_t first, std::int64_t count, std::int64_t exponent) {
    Natural dividend;
    const std::int64_t kept = std::min(count, KEPT_DIGITS);
    std::uint32_t chunk = 0;
    int chunk_digits = 0;
    digits.each(first, first + kept, [&](int digit) {
        chunk = chunk * DECIMAL + digit;
        if (++chunk_digits < LIMB_DIGITS) return;
        multiply_add(dividend, LIMB_POWERS[LIMB_DIGITS], chunk);
        chunk = 0;
        chunk_digits = 0;
    });
    multiply_add(dividend, LIMB_POWERS[chunk_digits], chunk);
    if (count > kept) {
        multiply_add(dividend, DECIMAL, 1);
        exponent += count - kept - 1;
    }
    Natural divisor;
    multiply_add(divisor, 1, 1);
    multiply_by_power_of_ten(exponent >= 0 ? dividend : divisor, std::abs(exponent));

    // The value lies between 2 ^ (binary - 1) and 2 ^ (binary + 1). The result is a whole number of units of
    // 2 ^ scale, below 2 ^ 53 and, unless the value is below the normal doubles, at least 2 ^ 52.
    const std::int64_t binary = bit_length(dividend) - bit_length(divisor);
    std::int64_t scale = std::max(binary - FRACTION_BITS, LOWEST_SCALE);
    shift_left(scale < 0 ? dividend : divisor, std::abs(scale));
    std::uint64_t units = divide(dividend, divisor);
    if (units < LARGEST_EXACT_WHOLE / 2 && scale > LOWEST_SCALE) {
        shift_left(dividend, 1);
        units *= 2;
        if (compare(dividend, divisor) >= 0) {
            subtract_multiple(dividend, divisor, 1);
            ++units;
        }
        --scale;
    }
    shift_left(dividend, 1);
    const std::strong_ordering rest = compare(dividend, divisor);  // twice the remainder, against half a unit
    if (rest > 0 || (rest == 0 && units % 2 != 0)) ++units;

    // The bits of a double are its biased binary exponent and then its fraction, so adding the units to the
    // scale's place carries a fraction that reaches 2 ^ 53 into the exponent, up to infinity.
    const std::uint64_t bits = (static_cast<std::uint64_t>(scale - LOWEST_SCALE) << FRACTION_BITS) + units;
    return std::bit_cast<double>(std::min(bits, INFINITY_BITS));
}

}  // namespace

double nearest_double(std::string_view whole, std::string_view fraction, std::int64_t exponent) {
    // Most numerals in a program are short, and read here without the search for their first and last digits
    // that are not 0. The path below gives each of them the same double, a little more slowly: this one is
    // there for the speed of compiling.
    if (std::ssize(whole) + std::ssize(fraction) <= EXACT_DIGITS) {
        std::uint64_t value = 0;
        for (const char digit : whole) value = value * DECIMAL + (digit - '0');
        for (const char digit : fraction) value = value * DECIMAL + (digit - '0');
        if (const auto result = scaled_exactly(value, exponent - std::ssize(fraction))) return *result;
    }

    constexpr std::size_t NONE = std::string_view::npos;
    const std::int64_t split = std::ssize(whole);
    const std::size_t whole_start = whole.find_first_not_of('0');
    const std::size_t fraction_end = fraction.find_last_not_of('0');
    if (whole_start == NONE && fraction_end == NONE) return 0;
    const std::int64_t first = whole_start != NONE ? whole_start : split + fraction.find_first_not_of('0');
    const std::int64_t end =
        fraction_end != NONE ? split + fraction_end + 1 : whole.find_last_not_of('0') + 1;

    const std::int64_t count = end - first;
    const std::int64_t last_place = exponent + split - end;
    const std::int64_t first_place = last_place + count - 1;
    if (first_place > HIGHEST_PLACE) return std::numeric_limits<double>::infinity();
    if (first_place < LOWEST_PLACE) return 0;

    const Digits digits = {whole, fraction};
    if (count <= WORD_DIGITS) {
        std::uint64_t value = 0;
        digits.each(first, end, [&](int digit) { value = value * DECIMAL + digit; });
        // Some of the power may go into the whole number, if it stays exact.
        std::int64_t power = last_place;
        for (; power > LARGEST_EXACT_POWER && value <= LARGEST_EXACT_WHOLE / DECIMAL; --power)
            value *= DECIMAL;
        if (const auto result = scaled_exactly(value, power)) return *result;
    }

    return exact_nearest(digits, first, count, last_place);
}

}  // namespace frontend
