#include "executor/lending.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "frontend/symtab.h"

namespace executor {
namespace {

using frontend::SymTab;

// What the code of the whole program lets anything see.
struct Sight {
    std::vector<bool> named_in_routines;  // by symbol: some routine's code names it
    std::vector<bool> asks_for_ids;       // by routine: its code asks for variable ids
    bool any_ids = false;
};
Sight sight;

// What the code of one routine can reach besides its own slots.
struct Reach {
    std::vector<symtab_index> named;    // the symbols whose values it reads or sets, in order
    std::vector<symtab_index> callees;  // routines that it calls by name
    bool beyond = false;                // whether it calls by id or into foreign code, or uses variable ids
};
std::unordered_map<symtab_index, Reach> reaches;  // by routine

void look_at(const LinkedRoutine& routine) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    Reach& reach = reaches[routine.symbol];
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (at.opcode() == VARIABLE_ID) sight.asks_for_ids[routine.symbol] = sight.any_ids = true;
        if (at.opcode() == PROC) reach.callees.push_back(at.words[1]);
        reach.beyond |= goes_beyond(at.opcode());
        if (routine.symbol == frontend::TopLevelSub) continue;
        for (int word = 1; word < at.length(); ++word) {
            if (!names_a_value(at.kind(word))) continue;
            sight.named_in_routines[at.words[word]] = true;
            reach.named.push_back(at.words[word]);
        }
    }
    std::ranges::sort(reach.named);
}

bool is_assignment_into(Instruction at, symtab_index variable) {
    return is_subscript_assignment(at) && at.words[1] == variable;
}

bool is_growth(Instruction at, symtab_index from, symtab_index to) {
    const Opcode opcode = at.opcode();
    if (at.last_word() != to) return false;
    if (opcode == APPEND || opcode == CONCAT) return at.words[1] == from && at.words[2] != to;
    return opcode == CONCAT_N && at.words[2] == from;
}

// Whether the instruction stores into the variable or into a part of it.
bool stores_into(Instruction at, symtab_index variable) {
    const Opcode opcode = at.opcode();
    if ((opcode == ASSIGN_SLICE || opcode == LHS_SUBS1) && at.words[1] == variable) return true;
    for (int word = 1; word < at.length(); ++word) {
        if (at.words[word] == variable && at.kind(word) == 't') return true;
    }
    return false;
}

// Whether the instruction may take the variable's value for a temporary (a Handover).
bool may_take(Instruction at, symtab_index variable) {
    const Opcode opcode = at.opcode();
    const bool takes = opcode == APPEND || opcode == PREPEND || opcode == CONCAT || opcode == RHS_SLICE;
    return takes && at.words[1] == variable && is_temporary(at.last_word());
}

// Whether each return gives back the parameter's value, perhaps with more at the end.
bool returns_start(const LinkedRoutine& routine, symtab_index parameter) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    const std::int32_t* const end = code.data() + code.size();
    Instruction before{nullptr};
    for (Instruction at{code.data()}; at.words != end; before = at, at = at.next()) {
        if (at.opcode() != RETURNF || at.words[2] == parameter) continue;
        const bool grown = before.words != nullptr && may_take(before, parameter) &&
                           is_growth(before, parameter, at.words[2]);
        if (!grown) return false;
    }
    return true;
}

// Whether the instruction is p = g(p) lending p to a routine that gives it back with more at the end.
bool passes_on(Instruction at, const LinkedRoutine& routine, symtab_index parameter) {
    if (at.opcode() != PROC || at.last_word() != parameter || !lends(at, routine)) return false;
    const LinkedRoutine& callee = linked(at.words[1]);
    const std::int32_t* arguments = at.words + 2;
    const auto lent =
        static_cast<std::size_t>(std::find(arguments, arguments + callee.arg_count, parameter) - arguments);
    return returns_start(callee, callee.slots[lent].symbol);
}

// Whether the report can tell what the routine's parameter held when the routine started, whatever it has
// done since: it only adds elements at the end of the parameter, directly (p = append(p, x), p &= x), through
// a temporary (p = append(append(p, x), y)) or through a routine that it lends p to and that returns it so
// (p = g(p)), and assigns single elements of it, which the noting version of ASSIGN_SUBS keeps. A value that
// a temporary takes only to be returned right away, as in return p & x, is not wanted again. Anything else,
// such as a slice, a path or a variable id, the report could not undo.
bool keeps_start(const LinkedRoutine& routine, symtab_index parameter) {
    static std::map<std::pair<symtab_index, symtab_index>, bool> known;
    const auto [place, inserted] = known.try_emplace({routine.symbol, parameter}, false);
    if (!inserted) return place->second;
    if (sight.any_ids) return false;

    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    const std::int32_t* const end = code.data() + code.size();
    const std::vector<bool> landings = landings_of(code);
    symtab_index grown = 0;  // a temporary that holds the parameter's value with more at the end
    for (Instruction at{code.data()}; at.words != end; at = at.next()) {
        if (landings[static_cast<std::size_t>(at.words - code.data())]) grown = 0;
        if (grown != 0 && is_growth(at, grown, parameter)) {
            grown = 0;
            continue;
        }
        if (grown != 0 && (names(at, grown) || names(at, parameter) || jumps(at))) grown = 0;
        if (may_take(at, parameter)) {
            if (is_growth(at, parameter, at.last_word())) grown = at.last_word();
            continue;
        }
        if (stores_into(at, parameter) && !is_assignment_into(at, parameter) &&
            !is_growth(at, parameter, parameter) && !passes_on(at, routine, parameter)) {
            return false;
        }
    }
    return place->second = true;
}

std::unordered_set<symtab_index> lent_to;  // the routines that some call lends a value to

}  // namespace

void find_lendings(const std::deque<LinkedRoutine>& routines) {
    sight.named_in_routines.resize(SymTab.items.size() + 1);
    sight.asks_for_ids.resize(SymTab.items.size() + 1);
    std::ranges::for_each(routines, look_at);
    for (const LinkedRoutine& routine : routines) {
        const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
        for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
            if (lends(at, routine)) lent_to.insert(at.words[1]);
        }
    }
}

bool any_ids() { return sight.any_ids; }

bool may_see(symtab_index routine, symtab_index variable) {
    constexpr std::size_t MOST_ROUTINES = 1000;  // beyond that, it may
    std::vector<symtab_index> unseen{routine};
    std::unordered_set<symtab_index> found{routine};
    while (!unseen.empty()) {
        const Reach& reach = reaches[unseen.back()];
        unseen.pop_back();
        if (reach.beyond || std::ranges::binary_search(reach.named, variable)) return true;
        for (const symtab_index callee : reach.callees) {
            if (!found.insert(callee).second) continue;
            if (found.size() > MOST_ROUTINES) return true;
            unseen.push_back(callee);
        }
    }
    return false;
}

bool is_hidden(symtab_index variable, const LinkedRoutine& routine) {
    const frontend::symtab_entry& entry = SymTab[variable];
    if (entry.mode != frontend::MODE_NORMAL) return false;
    if (entry.scope <= frontend::SCOPE_PRIVATE) return !sight.asks_for_ids[routine.symbol];
    return routine.symbol == frontend::TopLevelSub && !sight.any_ids && !sight.named_in_routines[variable];
}

bool lends(Instruction call, const LinkedRoutine& caller) {
    if (call.opcode() != PROC) return false;
    const LinkedRoutine& callee = linked(call.words[1]);
    if (callee.is_procedure() || &callee == &caller) return false;
    const std::int32_t* arguments = call.words + 2;
    const symtab_index target = call.last_word();
    if (SymTab[target].mode != frontend::MODE_NORMAL) return false;
    if (std::count(arguments, arguments + callee.arg_count, target) != 1) return false;
    if (!is_hidden(target, caller) && may_see(callee.symbol, target)) return false;
    const auto lent =
        static_cast<std::size_t>(std::find(arguments, arguments + callee.arg_count, target) - arguments);
    return keeps_start(callee, callee.slots[lent].symbol);
}

bool is_lent_to(symtab_index routine) { return lent_to.contains(routine); }

}  // namespace executor
