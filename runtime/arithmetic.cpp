#include "runtime/arithmetic.h"

#include "platform_maths.h"
#include "runtime/random.h"

namespace runtime {

object power(object base, object exponent) {
    constexpr object LARGEST_SHIFT = 29;
    constexpr object SMALL_EXPONENT = 4;
    constexpr object SMALL_BASE = 178;
    if (base == 2 && exponent >= 0 && exponent <= LARGEST_SHIFT) return 1 << exponent;
    if (base != 0 && exponent == 0) return 1;
    if (exponent < 1 || exponent > SMALL_EXPONENT || std::abs(base) > SMALL_BASE)
        return Dpower(base, exponent);
    object product = base;
    while (--exponent > 0) product *= base;
    return product;
}

object Dpower(double base, double exponent) {
    if (base == 0 && exponent <= 0) RTFatal("can't raise 0 to power <= 0");
    if (!(base >= 0) && std::floor(exponent) != exponent) {
        RTFatal("can't raise negative number to non-integer power");
    }
    return NewDouble(std::pow(base, exponent));
}

object Dq_sqrt(double a) {
    if (!(a >= 0)) RTFatal("attempt to take square root of a negative number");
    return NewDouble(std::sqrt(a));
}

object Dq_log(double a) {
    if (!(a > 0)) RTFatal("may only take log of a positive number");
    return NewDouble(std::log(a));
}

object Dq_sin(double a) { return NewDouble(platform::sine(a)); }
object Dq_cos(double a) { return NewDouble(platform::cosine(a)); }
object Dq_tan(double a) { return NewDouble(std::tan(a)); }
object Dq_arctan(double a) { return NewDouble(std::atan2(a, 1.0)); }

object DRandom(double limit) {
    if (!(limit >= 1)) RTFatal("argument to rand must be >= 1");
    if (limit > MAXINT) RTFatal("argument to rand must be <= 1073741823");
    return 1 + static_cast<object>(good_rand() % static_cast<std::uint32_t>(limit));
}

}  // namespace runtime
