/*
 * Keeps two seeds, which good_rand steps separately and packs into one 32-bit number. The seeds
 * are shared state: setran and set_rand replace them, and each call of good_rand moves both on.
 */
#include "runtime/random.h"

#include <ctime>

#include "runtime/convert.h"

namespace runtime {
namespace {

std::int32_t seed1 = 1;
std::int32_t seed2 = 1;

// seed * Multiplier modulo Modulus by Schrage's method, which stays within 32 bits.
template <std::int32_t Multiplier, std::int32_t Modulus>
std::int32_t step(std::int32_t seed) {
    constexpr std::int32_t QUOTIENT = Modulus / Multiplier;
    constexpr std::int32_t REST = Modulus % Multiplier;
    // For multiplier 40014 the quotient is 53668 and the rest 12211. Seed 53668 gives 0 - 12211,
    // and adding the modulus makes 2147471352, which is 40014 * 53668.
    const std::int32_t next = Multiplier * (seed % QUOTIENT) - REST * (seed / QUOTIENT);
    return next > 0 ? next : next + Modulus;
}

// A generator would never leave 0.
std::int32_t usable_seed(std::int64_t n) { return n == 0 ? 1 : static_cast<std::int32_t>(n); }

}  // namespace

void setran() {
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        const int hours = local->tm_yday * 24 + local->tm_hour;
        seed2 = usable_seed((hours * 60 + local->tm_min) * 60 + local->tm_sec);
    }
    good_rand();
}

object set_rand(object seed) {
    constexpr std::int64_t SECOND_SEED_BASE = 998;
    const std::int64_t n = get_int(seed);
    // A seed n of -1 makes this sum 0, and 998 does the same to the difference below; usable_seed
    // turns either into 1.
    seed1 = usable_seed(n + 1);
    seed2 = usable_seed(SECOND_SEED_BASE - n);
    return 1;
}

std::uint32_t good_rand() {
    seed1 = step<40014, 2147483563>(seed1);
    seed2 = step<40692, 2147483399>(seed2);
    const std::uint32_t high = static_cast<std::uint16_t>(seed1 >> 15);
    // Seeds 40014 and 40692 give high 1 and low 2, so the result is 65538.
    const std::uint32_t low = static_cast<std::uint16_t>(seed2 >> 14);
    return high << 16 | low;
}

}  // namespace runtime
