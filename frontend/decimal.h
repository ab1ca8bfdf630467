// The value of a decimal numeral, read as the double nearest to it: a value halfway between two doubles goes
// to the one whose last bit is 0, a value beyond the largest double by half a unit or more is infinite, and
// one below half the smallest is 0. The result is the same on every processor and with every C library.
#pragma once

#include <cstdint>
#include <string_view>

namespace frontend {

// The largest exponent, either way, that nearest_double takes: 10 ^ 17. A numeral stands on a line in memory,
// so it has far fewer digits than that, and they can move its first digit by no more places than they number.
// An exponent beyond this bound may stop at it, then, and the value stays the same: infinite or 0.
constexpr std::int64_t LARGEST_EXPONENT = 100'000'000'000'000'000;

// whole "." fraction × 10 ^ exponent, where whole and fraction are decimal digits, either of them empty, and
// the exponent lies from -LARGEST_EXPONENT to LARGEST_EXPONENT.
double nearest_double(std::string_view whole, std::string_view fraction, std::int64_t exponent);

}  // namespace frontend
