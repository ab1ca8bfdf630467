// Declarations of variables, constants and routines. A name is known from its declaration on.
#pragma once

#include "frontend/global.h"

namespace frontend {

// These begin after the declaration's type or keyword. The scope is SCOPE_LOCAL or SCOPE_GLOBAL.

// variables: type name {',' name}
void Global_declaration(symtab_index type, Scope scope);

// constants: 'constant' name '=' expression {',' name '=' expression}
void Constant_declaration(Scope scope);

// routine: keyword name parameters {variables} block 'end' keyword
void SubProg(TokenKind keyword, Scope scope);

// Declares the variable of a for loop, and returns its symbol.
symtab_index Loop_declaration(symtab_index found);

}  // namespace frontend
