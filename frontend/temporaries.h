// The symbols that hold intermediate results. Each belongs to one routine, which hands it out again as
// soon as its value has been used, so an instruction's result may share a temporary with its operand.
#pragma once

#include "frontend/token.h"

namespace frontend {

// The newest free temporary of the current routine, or a new one. It is in use, and of no known type.
symtab_index NewTempSym();

// These do nothing to a symbol that is no temporary.
void TempFree(symtab_index symbol);
void TempKeep(symtab_index symbol);
void TempInteger(symtab_index symbol);

}  // namespace frontend
