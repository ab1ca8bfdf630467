// The checks of subscripts and slices. A double is compared with the bounds as it is, and only then
// truncated.
#pragma once

#include <string_view>

#include "executor/state.h"

namespace executor {

constexpr std::string_view READING = "reading from";
constexpr std::string_view ASSIGNING = "assigning to";

[[noreturn, gnu::cold]] void subscripted_an_atom(Pc pc);

// Whether the atom k selects an element of the sequence x.
inline bool is_within(object x, object k) { return number(k) >= 1 && number(k) <= length(x); }

// Which element that is.
std::int32_t checked_index(Pc pc, object x, object k, std::string_view access);

// The same for assigning, where x and k may be anything.
std::int32_t lhs_check_subs(Pc pc, object x, object k);

struct Slice {
    std::int32_t start;
    std::int32_t end;
};

// x[lower..upper]. For an assignment, a new value that is a sequence must be as long as the slice.
Slice check_slice(Pc pc, object x, object lower, object upper, object new_value = 0);

// What x[lower..upper] op= v demands before that: a first element.
void check_slice_start(Pc pc, object x, object lower);

}  // namespace executor
