#include "executor/slots.h"

#include <algorithm>
#include <span>

#include "executor/instructions.h"
#include "frontend/symtab.h"

namespace executor {
namespace {

using frontend::SymTab;

// By symbol: a Slot, or for a routine its LinkedRoutine.
std::vector<Word> homes;
std::deque<Slot> file_level_slots;

// An assignment is a statement, so one activation never has two paths under way.
std::size_t longest_path(std::span<const std::int32_t> code) {
    std::size_t longest = 0;
    std::size_t current = 0;
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (at.opcode() == LHS_SUBS1 || at.opcode() == LHS_SUBS1_COPY) current = 1;
        if (at.opcode() == LHS_SUBS) ++current;
        longest = std::max(longest, current);
    }
    return longest;
}

LinkedRoutine& declare_routine(symtab_index symbol) {
    LinkedRoutine& routine = routines.emplace_back();
    routine.symbol = symbol;
    routine.arg_count = SymTab[symbol].routine->arg_count;
    routine.call_length = 2 + routine.arg_count + (routine.is_procedure() ? 0 : 1);
    return routine;
}

// The slots go privates first, then the subscripts of a path, then the temporaries that a recursive call must
// save, and last the others, so that a call saves and restores the first saved_count. The temporaries get
// theirs when the routine's code is linked.
void give_slots(LinkedRoutine& routine) {
    const frontend::Routine& source = *routine.entry().routine;
    std::vector<symtab_index> privates;
    for (symtab_index s = routine.entry().next; s != 0 && SymTab[s].scope <= frontend::SCOPE_PRIVATE;
         s = SymTab[s].next) {
        privates.push_back(s);
    }
    routine.private_count = static_cast<int>(privates.size());
    routine.saved_count = privates.size() + longest_path(source.code.items);
    routine.slots.resize(routine.saved_count + source.temps.size());
    for (std::size_t i = 0; i < privates.size(); ++i) {
        routine.slots[i].symbol = privates[i];
        homes[privates[i]] = Word(&routine.slots[i]);
    }
    for (std::size_t i = 0; i < source.temps.size(); ++i) {
        homes[source.temps[i]] = Word(&routine.slots[routine.saved_count + i]);  // until the code is linked
    }
}

}  // namespace

std::deque<LinkedRoutine> routines;

void declare_routines() {
    homes.resize(SymTab.items.size() + 1);
    for (symtab_index symbol = 1; symbol <= SymTab.length(); ++symbol) {
        const frontend::symtab_entry& entry = SymTab[symbol];
        if (entry.routine != nullptr && entry.routine->code.length() > 0)
            homes[symbol] = Word(&declare_routine(symbol));
    }
    std::ranges::for_each(routines, give_slots);
}

void give_file_level_slots() {
    for (symtab_index symbol = 1; symbol <= SymTab.length(); ++symbol) {
        if (homes[symbol].address() != nullptr) continue;
        homes[symbol] = Word(&file_level_slots.emplace_back(Slot{Ref(SymTab[symbol].value), symbol}));
    }
}

void give_temporaries_slots(LinkedRoutine& routine, const Liveness& liveness) {
    const std::vector<symtab_index>& temps = routine.entry().routine->temps;
    const bool suspended = may_be_suspended(routine);
    std::size_t kept = routine.saved_count;
    std::size_t free = routine.slots.size();
    for (std::size_t i = temps.size(); i-- > 0;) {
        const bool keeps = suspended && liveness.is_kept(i);
        homes[temps[i]] = Word(&routine.slots[keeps ? kept++ : --free]);
    }
    routine.saved_count = kept;
}

bool may_be_suspended(const LinkedRoutine& routine) {
    if (routine.symbol == frontend::TopLevelSub) return false;
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (!runs_no_code(at.opcode())) return true;
    }
    return false;
}

Word home(symtab_index symbol) { return homes[symbol]; }

Slot& val(symtab_index symbol) { return homes[symbol].slot(); }
LinkedRoutine& linked(symtab_index routine) { return homes[routine].routine(); }

}  // namespace executor
