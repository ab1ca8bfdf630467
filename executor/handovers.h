// Places where a variable's value is carried by something else for a while, so that it can be changed in
// place rather than copied. The linker finds them; the report puts the value back before it shows the
// variable, so that nobody can tell.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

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

// While f runs in s = f(s), the report must still show s as it was before the call. The linker lends only
// to a routine that adds elements at the end of that parameter and assigns elements of it, and the routine
// notes each element that it replaces, so that s was the parameter's first `length` elements with each noted
// element put back. One for each lent activation that is under way, the newest last.
struct Lending {
    std::size_t depth;  // of call_stack, with the lent activation on top
    Slot* parameter;
    std::int32_t length;         // of the value lent, or -1 for an atom
    std::size_t first_replaced;  // in `replaced`
    bool passed_on;              // the caller's variable is the parameter that the caller was lent
};

struct Replaced {
    std::int32_t index;
    object old;              // with its reference
    std::int32_t kept = -1;  // or, for an element that grew at its end where it lies, its old length
};

inline std::vector<Lending> lendings;
inline std::vector<Replaced> replaced;  // the elements that the lent activations replaced, in order

// After a lending call has started the activation, with the caller's variable that lent the value.
inline void lend(Slot& parameter, const Slot& lent) {
    const object x = parameter.value;
    const std::size_t depth = call_stack.size();
    const bool passed_on =
        !lendings.empty() && lendings.back().depth == depth - 1 && lendings.back().parameter == &lent;
    lendings.push_back({depth, &parameter, is_sequence(x) ? length(x) : -1, replaced.size(), passed_on});
}

// Whether the running activation has its caller's value in this slot.
inline bool is_lent_here(const Slot& slot) {
    return !lendings.empty() && lendings.back().depth == call_stack.size() &&
           lendings.back().parameter == &slot;
}

// The versions of RETURNF and ASSIGN_SUBS that the linker picks in a routine that may be lent to. The
// assignment keeps the old element when its target is the lent parameter; the return lets go of those, unless
// the value goes on being lent to the caller, which returns the result as its own value.
Pc lent_return(Pc pc);

// Before the element at *place grows at its end for the ASSIGN_SUBS at pc, which then stores it back.
void note_growth(Pc pc, const object* place);

Pc noted_assignment(Pc pc);

// For the report, at the level that runs the instruction at pc: gives a variable back the value that a
// temporary holds for it.
void give_back(Pc pc);

// For the report, as it leaves an activation that returns to `return_pc`: ends it, and gives the caller's
// variable the value that the activation's parameter held for it.
void unwind(LinkedRoutine& routine, Pc return_pc);

}  // namespace executor
