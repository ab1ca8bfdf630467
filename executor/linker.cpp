// Turns the front end's tables into slots and linked code.
#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "executor/dispatch.h"
#include "executor/execute.h"
#include "executor/handovers.h"
#include "executor/instructions.h"
#include "executor/liveness.h"
#include "frontend/symtab.h"

namespace executor {
namespace {

using frontend::SymTab;

// By symbol: a Slot, or for a routine its LinkedRoutine.
std::vector<Word> homes;

// A deque never moves its items.
std::deque<LinkedRoutine> routines;
std::deque<Slot> file_level_slots;
std::deque<SubscriptPath> paths;
Liveness liveness;  // of the routine being linked

// Whether an activation of the routine can be suspended for another: the top-level code never is, and a
// routine only during an instruction that may run code.
bool may_be_suspended(const LinkedRoutine& routine) {
    if (routine.symbol == frontend::TopLevelSub) return false;
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (!runs_no_code(at.opcode())) return true;
    }
    return false;
}

bool is_subscript(Instruction instruction) {
    return instruction.opcode() == RHS_SUBS || instruction.opcode() == RHS_SUBS_CHECK;
}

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

void give_temporaries_slots(LinkedRoutine& routine) {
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

bool names_a_value(char kind) { return kind == 'v' || kind == 't'; }

// Whether other code than that of the routines called by name may run during the instruction, or a
// variable be read or written by its id.
bool goes_beyond(Opcode opcode) {
    switch (opcode) {
    case CALL_PROC:
    case CALL_FUNC:
    case C_PROC:
    case C_FUNC:
    case CALL:
    case MACHINE_PROC:
    case MACHINE_FUNC:
    case READ:
    case WRITE: return true;
    default: return false;
    }
}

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

// Whether the routine, or one that it calls, may read or change the variable while it runs.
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

// Whether only the code of the routine's running activation can read the variable: one of its privates
// when it asks for no variable ids (another activation has slots of its own), or a variable of the top-level
// code that no routine names, in a program that asks for none.
bool is_hidden(symtab_index variable, const LinkedRoutine& routine) {
    const frontend::symtab_entry& entry = SymTab[variable];
    if (entry.mode != frontend::MODE_NORMAL) return false;
    if (entry.scope <= frontend::SCOPE_PRIVATE) return !sight.asks_for_ids[routine.symbol];
    return routine.symbol == frontend::TopLevelSub && !sight.any_ids && !sight.named_in_routines[variable];
}

bool names(Instruction at, symtab_index symbol) {
    for (int word = 1; word < at.length(); ++word) {
        if (at.words[word] == symbol && names_a_value(at.kind(word))) return true;
    }
    return false;
}

bool jumps(Instruction at) {
    for (int word = 1; word < at.length(); ++word) {
        if (at.kind(word) == 'L') return true;
    }
    return false;
}

bool is_subscript_assignment(Instruction at) {
    const Opcode opcode = at.opcode();
    return opcode == ASSIGN_SUBS || opcode == ASSIGN_SUBS_CHECK || opcode == ASSIGN_SUBS_I;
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

bool lends(Instruction call, const LinkedRoutine& caller);

// By the offset of an instruction's first word: whether some jump of the code lands there.
std::vector<bool> landings_of(const std::vector<std::int32_t>& code) {
    std::vector<bool> landings(code.size() + 1);
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (const int word = at.jump_word()) landings[static_cast<std::size_t>(at.words[word] - 1)] = true;
    }
    return landings;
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

// s = f(s), where nothing but this activation can read s while f runs: s's value goes to the parameter, so
// that f can change it in place, and the result comes back. A routine calling itself would have s's slot to
// save.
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

std::unordered_set<symtab_index> lent_to;  // the routines that some call lends a value to

void find_lendings(const LinkedRoutine& routine) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (lends(at, routine)) lent_to.insert(at.words[1]);
    }
}

bool is_parameter(symtab_index symbol, const LinkedRoutine& routine) {
    const auto parameters = std::span(routine.slots).first(static_cast<std::size_t>(routine.arg_count));
    return std::ranges::any_of(parameters, [symbol](const Slot& slot) { return slot.symbol == symbol; });
}

// Whether the symbol's value is an atom whenever code reads it. A variable declared integer always holds one
// when no variable ids can write to it unchecked; a temporary counts when the code has just made it one.
bool is_surely_atom(symtab_index symbol, const std::vector<symtab_index>& atoms) {
    const frontend::symtab_entry& entry = SymTab[symbol];
    switch (entry.mode) {
    case frontend::MODE_CONSTANT: return is_atom(entry.value) && !is_unassigned(entry.value);
    case frontend::MODE_NORMAL: return entry.declared_type == frontend::integer_type && !sight.any_ids;
    case frontend::MODE_TEMP: return std::ranges::find(atoms, symbol) != atoms.end();
    default: return false;
    }
}

// What the checks that open a routine's code, and the arguments of a call, can be known to be. INTEGER passes
// INTEGER_CHECK and ATOM_CHECK, SEQUENCE passes SEQUENCE_CHECK.
enum class Kind { UNKNOWN, INTEGER, SEQUENCE };

// The checks of parameters that open a routine's code, by parameter.
struct OpeningCheck {
    std::size_t parameter;
    Kind wanted;
};
std::unordered_map<symtab_index, std::vector<OpeningCheck>> opening_checks;  // by routine

void find_opening_checks(LinkedRoutine& routine) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    const auto parameters = std::span(routine.slots).first(static_cast<std::size_t>(routine.arg_count));
    std::vector<OpeningCheck>& checks = opening_checks[routine.symbol];
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        const Opcode opcode = at.opcode();
        if (opcode != INTEGER_CHECK && opcode != ATOM_CHECK && opcode != SEQUENCE_CHECK) break;
        const auto checked = std::ranges::find(parameters, at.words[1], &Slot::symbol);
        if (checked == parameters.end()) break;
        const std::size_t parameter = static_cast<std::size_t>(checked - parameters.begin());
        checks.push_back({parameter, opcode == SEQUENCE_CHECK ? Kind::SEQUENCE : Kind::INTEGER});
        routine.checks_length += at.length();
    }
}

// What the instruction's result always is, whatever its operands.
Kind kind_made(Opcode opcode) {
    switch (opcode) {
    case PLUS_I:  // these stand for their own integer check
    case MINUS_I:
    case PLUS1_I:
    case RHS_SUBS_I:
    case LENGTH:
    case PLENGTH:
    case COMPARE:
    case FIND:
    case MATCH:
    case EQUAL:
    case IS_AN_INTEGER:
    case IS_AN_ATOM:
    case IS_A_SEQUENCE:
    case IS_AN_OBJECT: return Kind::INTEGER;
    case RIGHT_BRACE:
    case RIGHT_BRACE_2:
    case CONCAT:
    case CONCAT_N:
    case APPEND:
    case PREPEND:
    case REPEAT:
    case RHS_SLICE:
    case SPRINTF: return Kind::SEQUENCE;
    default: return Kind::UNKNOWN;
    }
}

// The kinds of the temporaries that the straight code since the last landing or call has made.
using Kinds = std::vector<std::pair<symtab_index, Kind>>;

void learn(Instruction at, Kinds& known) {
    if (!runs_no_code(at.opcode())) return known.clear();
    for (int word = 1; !known.empty() && word < at.length(); ++word) {
        if (at.kind(word) == 't')
            std::erase_if(known, [&](const auto& item) { return item.first == at.words[word]; });
    }
    const Kind made = kind_made(at.opcode());
    if (made != Kind::UNKNOWN && is_temporary(at.last_word())) known.emplace_back(at.last_word(), made);
}

// A constant's value and a variable's declared type say what it holds when no variable ids can write to it
// unchecked. An atom's check
// is left out without type_check, so only these two count.
Kind kind_of(symtab_index symbol, const Kinds& known) {
    const frontend::symtab_entry& entry = SymTab[symbol];
    switch (entry.mode) {
    case frontend::MODE_CONSTANT:  // which write() can change too
        if (sight.any_ids || is_unassigned(entry.value)) return Kind::UNKNOWN;
        return is_integer(entry.value)    ? Kind::INTEGER
               : is_sequence(entry.value) ? Kind::SEQUENCE
                                          : Kind::UNKNOWN;
    case frontend::MODE_NORMAL:
        if (sight.any_ids) return Kind::UNKNOWN;
        return entry.declared_type == frontend::integer_type    ? Kind::INTEGER
               : entry.declared_type == frontend::sequence_type ? Kind::SEQUENCE
                                                                : Kind::UNKNOWN;
    case frontend::MODE_TEMP: {
        const auto found = std::ranges::find(known, symbol, &Kinds::value_type::first);
        return found != known.end() ? found->second : Kind::UNKNOWN;
    }
    default: return Kind::UNKNOWN;
    }
}

// Whether each argument of the PROC passes the check that opens the routine for its parameter.
bool proves_checks(Instruction call, const Kinds& known) {
    const std::vector<OpeningCheck>& checks = opening_checks[call.words[1]];
    if (checks.empty()) return false;
    return std::ranges::all_of(checks, [&](const OpeningCheck& check) {
        return kind_of(call.words[2 + check.parameter], known) == check.wanted;
    });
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

// In s = append(append(s, x), y) and s = s[2..$] & x the first result is spent by a second instruction that
// stores into s and reads nothing else of s, so s's value can be the one that the first changes. The code
// between them, for y, must not read s either. If it can fail, the report must be able to take an added
// element off again; if it can run other code, that code must not be able to see s. The same holds for
// return append(s, x) with s a private, which the return leaves without a value anyway.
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

// Whether a LENGTH stands for $, in which case its temporary is read again before it is set again.
bool measures_for_subscript(Instruction length, const std::int32_t* end) {
    const symtab_index measured = length.words[1];
    if (!is_temporary(measured)) return true;  // a variable is left alone either way
    if (length.last_word() == measured) return false;
    for (Instruction at = length.next(); at.words != end; at = at.next()) {
        for (int word = 1; word < at.length(); ++word) {
            const char kind = at.kind(word);
            if (at.words[word] == measured && (kind == 'v' || kind == 't' || kind == 'p')) return kind == 'v';
        }
    }
    return false;
}

Check check_after(Instruction at, Instruction next) {
    const Opcode opcode = at.opcode();
    if (opcode == RHS_SUBS_I || opcode == PLUS_I || opcode == MINUS_I || opcode == PLUS1_I)
        return Check::IMPLIED;
    const bool is_check = next.opcode() == INTEGER_CHECK || next.opcode() == ATOM_CHECK;
    if (!is_check || next.words[1] != at.last_word()) return Check::NONE;
    return next.opcode() == INTEGER_CHECK ? Check::INTEGER : Check::ATOM;
}

// Whether some path after the instruction may read the temporary before setting it, or the search runs out.
// It stands in for the whole analysis in a routine that no call can suspend.
bool is_read_later(const std::vector<std::int32_t>& code, Instruction after, symtab_index temporary) {
    constexpr std::size_t MOST_STEPS = 64;
    const std::int32_t* const end = code.data() + code.size();
    std::vector<const std::int32_t*> seen;
    std::vector<const std::int32_t*> unseen{after.next().words};
    if (const int word = after.jump_word()) unseen.push_back(code.data() + (after.words[word] - 1));
    while (!unseen.empty()) {
        const Instruction at{unseen.back()};
        unseen.pop_back();
        if (at.words == end || std::ranges::find(seen, at.words) != seen.end()) continue;
        if (seen.size() == MOST_STEPS) return true;
        seen.push_back(at.words);
        bool sets = false;
        for (int word = 1, length = at.length(); word < length; ++word) {
            if (at.words[word] != temporary) continue;
            const char kind = at.kind(word);
            if (kind == 'v' || kind == 'p') return true;
            sets |= kind == 't';
        }
        if (sets) continue;
        unseen.push_back(at.next().words);
        if (const int word = at.jump_word()) unseen.push_back(code.data() + (at.words[word] - 1));
    }
    return false;
}

// The operators that a chain can start with.
constexpr Opcode CHAIN_FIRSTS[] = {PLUS, MINUS, MULTIPLY, DIVIDE};

// An operator whose result is a temporary that the next instruction, another operator or a comparison jump,
// reads as one operand of its two, and that nothing reads after that. Where the next one sets the temporary
// again it is left apart, since the one after it can then usually be chained to it, which spares more.
const Chain* chain_for(const EntryPoints& points, const std::vector<std::int32_t>& code, Instruction at,
                       Instruction next, const std::int32_t* end) {
    if (std::ranges::find(CHAIN_FIRSTS, at.opcode()) == std::end(CHAIN_FIRSTS) ||
        !is_temporary(at.last_word()))
        return nullptr;
    const auto chains_to_next = [&](const Chain& chain) { return chain.then == next.opcode(); };
    if (std::ranges::none_of(points.chains, chains_to_next)) return nullptr;
    const bool jumps = next.opcode() >= LESS_IFW && next.opcode() <= GREATER_IFW;
    const Check check = jumps || next.next().words == end ? Check::NONE : check_after(next, next.next());
    const bool reads_first = next.words[1] == at.last_word();
    const bool reads_second = next.words[2] == at.last_word();
    if (reads_first == reads_second) return nullptr;
    const bool read_later = liveness.answers() ? liveness.is_read_after(next.words, at.last_word())
                                               : is_read_later(code, next, at.last_word());
    if (read_later) return nullptr;
    const int operand = reads_first ? 1 : 2;
    for (const Chain& chain : points.chains) {
        if (chain.first == at.opcode() && chain.then == next.opcode() && chain.check == check &&
            chain.operand == operand) {
            return &chain;
        }
    }
    return nullptr;
}

// A handler that also does the next instruction's work leaves that one in place, so jumps to it still work.
Word choose_handler(const EntryPoints& points, const LinkedRoutine& routine, Instruction at,
                    const std::int32_t* end, const Kinds& known) {
    const Instruction next = at.next();
    if (lends(at, routine)) return points.lending_call;
    if (at.opcode() == PROC && proves_checks(at, known)) return points.proven_call;
    if (lent_to.contains(routine.symbol)) {
        if (at.opcode() == RETURNF) return points.lent_return;
        if (is_subscript_assignment(at) && is_parameter(at.words[1], routine)) return points.noted_assignment;
    }
    if (next.words == end) return points.operation[at.opcode()].front();
    if (at.opcode() == LENGTH && measures_for_subscript(at, end)) return points.dollar;
    if (is_subscript(at) && is_subscript(next) && !is_temporary(at.words[1]) &&
        is_temporary(at.last_word()) && next.words[1] == at.last_word()) {
        return points.two_subscripts;
    }
    if (const Chain* chain = chain_for(points, routine.entry().routine->code.items, at, next, end))
        return chain->address;
    return points.operation[at.opcode()][static_cast<std::size_t>(check_after(at, next))];
}

// Each step of a path gets a record, which the instructions up to the next step refer to.
void extend_path(Instruction at, Slot* first_subscript) {
    if (at.opcode() == LHS_SUBS) {
        SubscriptPath& longer = paths.emplace_back(paths.back());
        longer.subscripts = {first_subscript, longer.subscripts.size() + 1};
    } else if (at.opcode() == LHS_SUBS1) {
        paths.push_back({&val(at.words[1]), {first_subscript, 1}});
    } else if (at.opcode() == LHS_SUBS1_COPY) {
        paths.push_back({&val(at.last_word()), {first_subscript, 1}, &val(at.words[1])});
    }
}

Word link_operand(const LinkedRoutine& routine, char kind, std::int32_t operand) {
    switch (kind) {
    case 'L': return Word(routine.code.data() + (operand - 1));
    case 'p': return Word(&paths.back());
    case 'n':
    case '#': return Word(operand);
    default: return homes[operand];
    }
}

void link_code(const EntryPoints& points, LinkedRoutine& routine) {
    const frontend::Routine& source = *routine.entry().routine;
    const std::vector<std::int32_t>& code = source.code.items;
    liveness.analyse(source, may_be_suspended(routine));
    give_temporaries_slots(routine);
    Slot* first_subscript = routine.slots.data() + routine.private_count;

    routine.code.reserve(code.size());
    const std::int32_t* end = code.data() + code.size();
    // What is known of temporaries is wanted only for calls to routines that open with checks.
    bool follows_kinds = false;
    for (Instruction at{code.data()}; at.words != end; at = at.next()) {
        follows_kinds |= at.opcode() == PROC && !opening_checks[at.words[1]].empty();
    }
    const std::vector<bool> landings = landings_of(code);
    Kinds known;
    for (Instruction at{code.data()}; at.words != end; at = at.next()) {
        if (landings[static_cast<std::size_t>(at.words - code.data())]) known.clear();
        extend_path(at, first_subscript);
        const Word handler = choose_handler(points, routine, at, end, known);
        if (follows_kinds) learn(at, known);
        routine.code.push_back(handler);
        for (int word = 1, length = at.length(); word < length; ++word) {
            routine.code.push_back(link_operand(routine, at.kind(word), at.words[word]));
        }
        if (handler.address() == points.lending_call.address()) {
            const std::int32_t* lent = std::find(at.words + 2, at.words + at.length(), at.last_word());
            lending_calls.emplace(routine.code.data() + routine.code.size(), lent - (at.words + 2));
        }
    }
}

}  // namespace

Slot& val(symtab_index symbol) { return homes[symbol].slot(); }
LinkedRoutine& linked(symtab_index routine) { return homes[routine].routine(); }

void InitBackEnd() {
    const EntryPoints points = find_entry_points();

    homes.resize(SymTab.items.size() + 1);
    for (symtab_index symbol = 1; symbol <= SymTab.length(); ++symbol) {
        const frontend::symtab_entry& entry = SymTab[symbol];
        if (entry.routine != nullptr && entry.routine->code.length() > 0)
            homes[symbol] = Word(&declare_routine(symbol));
    }
    std::ranges::for_each(routines, give_slots);
    std::ranges::for_each(routines, find_opening_checks);
    sight.named_in_routines.resize(homes.size());
    sight.asks_for_ids.resize(homes.size());
    std::ranges::for_each(routines, look_at);
    std::ranges::for_each(routines, find_lendings);
    for (symtab_index symbol = 1; symbol <= SymTab.length(); ++symbol) {
        if (homes[symbol].address() != nullptr) continue;
        homes[symbol] = Word(&file_level_slots.emplace_back(Slot{Ref(SymTab[symbol].value), symbol}));
    }
    for (LinkedRoutine& routine : routines) link_code(points, routine);
    std::ranges::for_each(routines, find_handovers);
}

}  // namespace executor
