// Places where a variable's value is carried by something else for a while, so that it can be changed in
// place rather than copied. The linker finds them; the report puts the value back before it shows the
// variable, so that nobody can tell.
#pragma once

#include <map>
#include <unordered_map>

#include "executor/state.h"

namespace executor {

// In s = append(append(s, x), y) or s = s[2..$] & x, the first instruction's result goes only to a second
// one that stores into s. Between the two, the temporary that receives the first result holds s's value.
// In return append(s, x) the return comes right after, and s's value is not wanted again.
struct Handover {
    Pc end;  // the second instruction, which stores into the variable again or returns
    Slot* variable;
    Slot* temporary;
    Opcode first;  // what the first instruction did to the value
};

// By the first word after the instruction that takes the value.
inline std::map<Pc, Handover> handovers;

// In s = f(s) the value goes to f's parameter, and the result comes back. By the call's return address:
// which parameter that is.
inline std::unordered_map<Pc, int> lending_calls;

// For the report, at the level that runs the instruction at pc: gives a variable back the value that a
// temporary holds for it.
void give_back(Pc pc);

// For the report, as it leaves an activation that returns to `return_pc`: ends it, and gives the caller's
// variable the value that the activation's parameter held for it.
void unwind(LinkedRoutine& routine, Pc return_pc);

}  // namespace executor
