#include "runtime/convert.h"

#include <algorithm>

#include "runtime/allocator.h"
#include "runtime/fatal.h"

namespace runtime {
namespace {

constexpr char NOT_AN_INTEGER[] = "an integer was expected, not a sequence";

[[noreturn]] void not_an_integer(std::string_view name) {
    RTFatal(std::string(name) + ": " + NOT_AN_INTEGER);
}

}  // namespace

std::int32_t get_int(object x) {
    if (is_sequence(x)) RTFatal(NOT_AN_INTEGER);
    return is_integer(x) ? x : truncate<std::int32_t>(number(x));
}

std::int32_t get_pos_int(std::string_view name, object x) {
    if (is_sequence(x)) not_an_integer(name);
    return low_bits(x);
}

std::uintptr_t get_address(std::string_view name, object x) {
    if (is_sequence(x)) not_an_integer(name);
    const std::int64_t whole = is_integer(x) ? x : truncate<std::int64_t>(number(x));
    return whole < 0 ? static_cast<std::uint32_t>(whole) : static_cast<std::uintptr_t>(whole);
}

object make_address(std::uintptr_t address) {
    return address <= MAXINT ? static_cast<object>(address) : NewDouble(static_cast<double>(address));
}

char char_of_non_integer(object x) {
    if (is_sequence(x)) RTFatal("sequence found inside character string");
    return static_cast<char>(truncate<std::int16_t>(number(x)));
}

std::string MakeCString(object x) {
    if (is_atom(x)) return {doChar(x)};
    std::string text(elements(x).size(), '\0');
    std::ranges::transform(elements(x), text.begin(), doChar);
    return text;
}

}  // namespace runtime
