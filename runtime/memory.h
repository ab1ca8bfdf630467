// Raw memory, as a program sees it. Addresses are the program's own responsibility.
#pragma once

#include "runtime/object.h"

namespace runtime {

enum class Cell { BYTE, SIGNED_WORD, UNSIGNED_WORD };

// `where` is an address, for one cell, or {address, count}, for a sequence of them.
object peek(Cell cell, object where);

// Stores an atom, or the elements of a sequence one after the other.
void poke(Cell cell, object address, object x);

void memory_copy(object destination, object source, object count);
void memory_set(object destination, object byte, object count);

}  // namespace runtime
