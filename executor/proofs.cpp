/*
 * Records the type checks that open a routine's code and decides whether a call's arguments make
 * them needless. find_opening_checks fills opening_checks, and proves_checks compares that list
 * with what kind_of says of each argument. Between calls, learn carries the kinds of temporaries
 * from one instruction to the next. A callee whose checks are not recorded yet yields no proof.
 */
#include "executor/proofs.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "executor/lending.h"
#include "executor/liveness.h"
#include "executor/operands.h"
#include "frontend/symtab.h"

namespace executor {
namespace {

using frontend::SymTab;

// The checks of parameters that open a routine's code, by parameter.
struct OpeningCheck {
    std::size_t parameter;
    Kind wanted;
};
std::unordered_map<symtab_index, std::vector<OpeningCheck>> opening_checks;  // by routine

// What the instruction's result always is, whatever its operands.
Kind kind_made(Opcode opcode) {
    // An opcode may stand here only if its result has that kind for all operands: a wrong entry
    // would let a call skip a check that should fail, while a missing one only leaves a check in
    // place.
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

// A constant's value and a variable's declared type say what it holds when no variable ids can write to it
// unchecked. An atom's check
// is left out without type_check, so only these two count.
Kind kind_of(symtab_index symbol, const Kinds& known) {
    const frontend::symtab_entry& entry = SymTab[symbol];
    switch (entry.mode) {
    case frontend::MODE_CONSTANT:  // which write() can change too
        if (any_ids() || is_unassigned(entry.value)) return Kind::UNKNOWN;
        // A double stays UNKNOWN, so a constant 1.5 passed to an atom parameter still goes through
        // ATOM_CHECK.
        return is_integer(entry.value)    ? Kind::INTEGER
               : is_sequence(entry.value) ? Kind::SEQUENCE
                                          : Kind::UNKNOWN;
    case frontend::MODE_NORMAL:
        if (any_ids()) return Kind::UNKNOWN;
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

}  // namespace

void find_opening_checks(LinkedRoutine& routine) {
    const std::vector<std::int32_t>& code = routine.entry().routine->code.items;
    // Parameters come first among the slots, so an index into this span is also the argument's
    // place in a call.
    const auto parameters = std::span(routine.slots).first(static_cast<std::size_t>(routine.arg_count));
    std::vector<OpeningCheck>& checks = opening_checks[routine.symbol];
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        const Opcode opcode = at.opcode();
        if (opcode != INTEGER_CHECK && opcode != ATOM_CHECK && opcode != SEQUENCE_CHECK) break;
        const auto checked = std::ranges::find(parameters, at.words[1], &Slot::symbol);
        if (checked == parameters.end()) break;
        const std::size_t parameter = static_cast<std::size_t>(checked - parameters.begin());
        // ATOM_CHECK asks for INTEGER because that is the only kind of atom that can be proved
        // here.
        checks.push_back({parameter, opcode == SEQUENCE_CHECK ? Kind::SEQUENCE : Kind::INTEGER});
        routine.checks_length += at.length();
    }
}

bool opens_with_checks(symtab_index routine) { return !opening_checks[routine].empty(); }

void learn(Instruction at, Kinds& known) {
    if (!runs_no_code(at.opcode())) return known.clear();
    // kind_of takes the first match, so an old entry left in front would hide the newer one.
    for (int word = 1; !known.empty() && word < at.length(); ++word) {
        if (at.kind(word) == 't')
            std::erase_if(known, [&](const auto& item) { return item.first == at.words[word]; });
    }
    const Kind made = kind_made(at.opcode());
    if (made != Kind::UNKNOWN && is_temporary(at.last_word())) known.emplace_back(at.last_word(), made);
}

bool proves_checks(Instruction call, const Kinds& known) {
    const std::vector<OpeningCheck>& checks = opening_checks[call.words[1]];
    // all_of would be true of an empty list, but without checks there is nothing to step over.
    if (checks.empty()) return false;
    return std::ranges::all_of(checks, [&](const OpeningCheck& check) {
        // Word 1 names the routine, so parameter 0 is word 2. UNKNOWN never matches, since no
        // recorded check wants it.
        return kind_of(call.words[2 + check.parameter], known) == check.wanted;
    });
}

}  // namespace executor
