// The statements that do something at run time, and may stand in a block.
#pragma once

namespace frontend {

extern bool FuncReturn;  // the current routine has a `return` with a value

// Compiles the statement that the next token begins. False if it begins none.
bool Statement();

// block: {statement}
void Statement_list();

}  // namespace frontend
