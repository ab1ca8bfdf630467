// The order of objects, and searching by it. Atoms come before sequences, numbers go by value, and
// sequences by their first difference.
#pragma once

#include "runtime/object.h"

namespace runtime {

// -1, 0 or 1.
int compare(object a, object b);

// Unlike compare, this finds a not-a-number equal to its own block.
bool equal(object a, object b);

// The position in s of the first element equal to x, or 0.
std::int32_t find(object x, object s);

// The position in s where the elements of pattern first occur in a row, or 0.
std::int32_t q_match(object pattern, object s);

}  // namespace runtime
