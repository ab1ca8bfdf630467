// Sorting into ascending order. The result is a new sequence, in which equal elements may have changed
// places.
#pragma once

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

object sort(object s);

// The order is that of a routine of the routine-name table, which answers like compare().
object custom_sort(object routine_id, object s);

}  // namespace stdlib
