// Objects as machine numbers, addresses and text. A double is truncated toward zero, and every double has
// a defined result. An object of the wrong kind is a fatal error.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

// Like the processor's own conversion: what does not fit, or is no number, gives the lowest value.
template <typename Integer>
Integer truncate(double value) {
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr auto bound = -static_cast<double>(lowest);
    return value > -bound && value < bound ? static_cast<Integer>(value) : lowest;
}

// The low 32 bits of an atom's whole part.
inline std::int32_t low_bits(object atom) {
    return is_integer(atom) ? atom : static_cast<std::int32_t>(truncate<std::int64_t>(number(atom)));
}

std::int32_t get_int(object x);

// The low 32 bits, for unsigned values. `name` is the routine that the error message blames.
std::int32_t get_pos_int(std::string_view name, object x);

// An atom's whole value as an address or a handle. A negative one counts modulo 2^32.
std::uintptr_t get_address(std::string_view name, object x);

object make_address(std::uintptr_t address);
inline object make_address(const void* address) {
    return make_address(reinterpret_cast<std::uintptr_t>(address));
}

char char_of_non_integer(object x);

// One element of a string as a byte.
inline char doChar(object x) { return is_integer(x) ? static_cast<char>(x) : char_of_non_integer(x); }

// The bytes of a string, or the one byte of an atom.
std::string MakeCString(object x);

}  // namespace runtime
