// The layouts of print() and of the ? statement.
#pragma once

#include "runtime/object.h"

namespace runtime {

// The pretty layout is that of ?: nested sequences on lines of their own, and a line end after it all.
void StdPrint(object file, object x, bool pretty);

}  // namespace runtime
