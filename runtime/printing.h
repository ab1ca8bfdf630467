// The layouts of print() and of the ? statement, and what pretty_print() has in common with them.
#pragma once

#include <string_view>

#include "runtime/object.h"

namespace runtime {

// The pretty layout is that of ?: nested sequences on lines of their own, and a line end after it all.
void StdPrint(object file, object x, bool pretty);

// An atom with at most ten significant digits. The text lasts until the next call.
std::string_view atom_text(object atom);

// A pretty layout breaks its line when less than this is left before a sequence, or after a comma.
constexpr int ROOM_FOR_BRACE = 1;
constexpr int ROOM_FOR_ELEMENT = 6;

// Whether a pretty layout gives each element of this sequence a line of its own.
bool needs_several_lines(object s);

}  // namespace runtime
