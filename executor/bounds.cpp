/*
 * Turns the objects a program gives as subscripts and slice limits into 32-bit positions, or ends
 * in RTFatal with a message for the first rule broken. Values are truncated only after the tests,
 * so one too large for 32 bits is refused before the cast. lhs_check_subs and check_slice_start
 * add the type tests that checked_index leaves to its caller.
 */
#include "executor/bounds.h"

#include <algorithm>
#include <string>

#include "executor/report.h"
#include "runtime/format.h"

namespace executor {
namespace {

constexpr std::string_view LOWER_IS_NO_ATOM = "slice lower index is not an atom";

[[noreturn, gnu::cold]] void out_of_bounds(Pc pc, object x, object k, std::string_view access) {
    RTFatal(pc, formatted("subscript value %d is out of bounds, ", k) + std::string(access) +
                    formatted(" a sequence of length %d", length(x)));
}

}  // namespace

void subscripted_an_atom(Pc pc) { RTFatal(pc, "attempt to subscript an atom\n(reading from it)"); }

std::int32_t checked_index(Pc pc, object x, object k, std::string_view access) {
    if (!is_within(x, k)) out_of_bounds(pc, x, k, access);
    return static_cast<std::int32_t>(number(k));
}

std::int32_t lhs_check_subs(Pc pc, object x, object k) {
    if (is_atom(x)) RTFatal(pc, "attempt to subscript an atom\n(assigning to it)");
    if (is_sequence(k)) {
        RTFatal(pc,
                formatted("subscript must be an atom\n(assigning to a sequence of length %d)", length(x)));
    }
    return checked_index(pc, x, k, ASSIGNING);
}

Slice check_slice(Pc pc, object x, object lower, object upper, object new_value) {
    if (is_sequence(lower)) RTFatal(pc, LOWER_IS_NO_ATOM);
    const double low = number(lower);
    // The negated form also refuses NaN, for which the comparison is false.
    if (!(low >= 1)) RTFatal(pc, "slice lower index is less than 1");
    if (is_sequence(upper)) RTFatal(pc, "slice upper index is not an atom");
    const double high = number(upper);
    if (!(high >= 0)) RTFatal(pc, "slice upper index is less than 0");
    const double count = high - low + 1;
    if (!(count >= 0)) RTFatal(pc, "slice length is less than 0");
    if (is_sequence(new_value) && length(new_value) != count) {
        RTFatal(pc, "lengths do not match on assignment to slice");
    }
    if (is_atom(x)) RTFatal(pc, "attempt to slice an atom");
    // An empty slice may start one past the end: with length 5, x[6..5] has count 0 and 6 > 6 is
    // false, while x[6..6] has count 1 and fails on 6 > 5.
    if (low > length(x) + (count > 0 ? 0 : 1)) RTFatal(pc, "slice starts past end of sequence");
    if (high > length(x)) RTFatal(pc, "slice ends past end of sequence");

    // Rounding can make a count of just under 0 pass for 0.
    const auto start = static_cast<std::int32_t>(low);
    // For x[2..0.9999999999999999] the count rounds to 0 and high truncates to 0; max raises the
    // end to 1, so that the slice is empty and not of length -1.
    return {start, std::max(static_cast<std::int32_t>(high), start - 1)};
}

// Stricter than check_slice, which lets an empty slice start at length + 1; here lower must select
// an existing element.
void check_slice_start(Pc pc, object x, object lower) {
    if (is_atom(x)) subscripted_an_atom(pc);
    if (is_sequence(lower)) RTFatal(pc, LOWER_IS_NO_ATOM);
    checked_index(pc, x, lower, READING);
}

}  // namespace executor
