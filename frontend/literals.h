// The symbols of literal values. A value that was written lately gets the same symbol again; an older one
// gets a new symbol, which keeps every search short.
#pragma once

#include <string_view>

#include "frontend/token.h"

namespace frontend {

symtab_index NewIntSym(int value);
symtab_index NewDoubleSym(double value);
symtab_index NewStringSym(std::string_view text);

}  // namespace frontend
