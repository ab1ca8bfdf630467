// The assignment statement, to a whole variable or to an element or a slice at any depth.
#pragma once

#include "frontend/token.h"

namespace frontend {

// assignment: variable ('=' | '+=' | '-=' | '*=' | '/=' | '&=') expression, of which the name has been read
void Assignment(symtab_index variable);

}  // namespace frontend
