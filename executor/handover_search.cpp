#include "executor/handover_search.h"

#include <algorithm>
#include <vector>

#include "executor/handovers.h"
#include "executor/instructions.h"
#include "executor/lending.h"
#include "executor/operands.h"
#include "frontend/symtab.h"

namespace executor {
namespace {

using frontend::SymTab;

// Whether the symbol's value is an atom whenever code reads it. A variable declared integer always holds one
// when no variable ids can write to it unchecked; a temporary counts when the code has just made it one.
bool is_surely_atom(symtab_index symbol, const std::vector<symtab_index>& atoms) {
    const frontend::symtab_entry& entry = SymTab[symbol];
    switch (entry.mode) {
    case frontend::MODE_CONSTANT: return is_atom(entry.value) && !is_unassigned(entry.value);
    case frontend::MODE_NORMAL: return entry.declared_type == frontend::integer_type && !any_ids();
    case frontend::MODE_TEMP: return std::ranges::find(atoms, symbol) != atoms.end();
    default: return false;
    }
}

// Whether the instruction can neither fail nor run other code: braces, and arithmetic on atoms that cannot
// divide. It adds the atom that it makes to `atoms`.
bool harmless(Instruction at, std::vector<symtab_index>& atoms) {
    const symtab_index result = at.last_word();
    if (!is_temporary(result)) return false;
    bool makes_atom = true;
    switch (at.opcode()) {
    case RIGHT_BRACE:
    case RIGHT_BRACE_2: makes_atom = false; break;
    case PLUS:
    case PLUS_I:
    case MINUS:
    case MINUS_I:
    case MULTIPLY:
        if (!is_surely_atom(at.words[1], atoms) || !is_surely_atom(at.words[2], atoms)) return false;
        break;
    case PLUS1:
    case PLUS1_I:
    case UMINUS:
        if (!is_surely_atom(at.words[1], atoms)) return false;
        break;
    default: return false;
    }
    std::erase(atoms, result);
    if (makes_atom) atoms.push_back(result);
    return true;
}

// Whether the instruction spends the temporary and stores into the variable, reading nothing else of either.
bool stores_back(Instruction second, symtab_index variable, symtab_index temporary) {
    const Opcode opcode = second.opcode();
    if (opcode != APPEND && opcode != PREPEND && opcode != CONCAT) return false;
    return second.words[1] == temporary && second.words[3] == variable && second.words[2] != variable &&
           second.words[2] != temporary;
}

}  // namespace

void find_handovers(const LinkedRoutine& routine) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    const std::int32_t* end = code.data() + code.size();
    const auto linked_at = [&](Instruction at) { return routine.code.data() + (at.words - code.data()); };

    for (Instruction first{code.data()}; first.words != end; first = first.next()) {
        const Opcode how = first.opcode();
        if (how != APPEND && how != PREPEND && how != RHS_SLICE && how != CONCAT) continue;
        const symtab_index variable = first.words[1];
        const symtab_index temporary = first.last_word();
        if (SymTab[variable].mode != frontend::MODE_NORMAL || !is_temporary(temporary)) continue;
        const std::int32_t* const after = first.words + first.length();
        if (std::find(first.words + 2, after, variable) != after) continue;

        const bool can_be_undone = how == APPEND || how == PREPEND;
        bool beyond = false;
        std::vector<symtab_index> called;
        bool clear = true;
        std::vector<symtab_index> atoms;  // the temporaries that the code in between has made atoms
        Instruction second = first.next();
        for (; clear && second.words != end && !names(second, temporary); second = second.next()) {
            const Opcode opcode = second.opcode();
            clear = !names(second, variable) && !jumps(second) && (can_be_undone || harmless(second, atoms));
            beyond |= goes_beyond(opcode);
            if (opcode == PROC) called.push_back(second.words[1]);
        }
        if (!clear || second.words == end) continue;
        const bool returned = second.words == first.next().words && second.opcode() == RETURNF &&
                              second.words[2] == temporary &&
                              SymTab[variable].scope <= frontend::SCOPE_PRIVATE;
        if (!returned && !stores_back(second, variable, temporary)) continue;
        const bool seen = beyond || std::ranges::any_of(called, [=](symtab_index callee) {
                              return may_see(callee, variable);
                          });
        if (seen && !is_hidden(variable, routine)) continue;
        handovers.emplace(linked_at(first.next()),
                          Handover{linked_at(second), &val(variable), &val(temporary), how});
    }
}

}  // namespace executor
