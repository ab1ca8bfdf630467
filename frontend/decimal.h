// The value of a decimal numeral, read as the double nearest to it: a value halfway between two doubles goes
// to the one whose last bit is 0, a value beyond the largest double by half a unit or more is infinite, and
// one below half the smallest is 0. The result is the same on every processor and with every C library.
#pragma once

#include <cstdint>
#include <string_view>

namespace frontend {

// whole "." fraction × 10 ^ exponent, where whole and fraction are decimal digits, either of them empty.
double nearest_double(std::string_view whole, std::string_view fraction, std::int64_t exponent);

}  // namespace frontend
