/*
 * Turns names given at run time into small ids, and ids back into names or variable slots. A
 * lookup resolves the name by scope as seen from the calling routine and file, then gives the
 * symbol its position in one of two tables, so equal numbers in the routine and variable tables
 * are unrelated. The code here only appends to the tables, which keeps an id valid once it is
 * handed out. Reading and writing by id go through the variable table to the symbol's slot.
 */
#include "executor/ids.h"

#include <algorithm>
#include <string>

#include "executor/handlers.h"
#include "frontend/paths.h"
#include "runtime/convert.h"

namespace executor {

IdTable q_routine;

namespace {

using namespace frontend;

IdTable q_variable;

// The first name from `from` up to but not including `stop` that is accepted, or 0.
symtab_index scan(symtab_index from, symtab_index stop, std::string_view name, auto accepts) {
    // The chain must reach `stop`, where 0 means its end, since nothing else ends an unsuccessful
    // scan.
    for (symtab_index s = from; s != stop; s = SymTab[s].next) {
        if (SymTab[s].name == name && accepts(SymTab[s])) return s;
    }
    return 0;
}

constexpr std::string_view BLANKS = " \t";

// Top-level code sees every name of the program, a routine only those made up to its own.
symtab_index RTLookup(std::string_view name, int file, LinkedRoutine& routine) {
    const bool at_top_level = routine.symbol == TopLevelSub;
    const symtab_index first = SymTab[TopLevelSub].next;
    // Stopping at the entry after the routine's own leaves the routine itself visible, so it can
    // look up its own name.
    const symtab_index stop = at_top_level ? 0 : routine.entry().next;
    const auto is_global = [](const symtab_entry& e) { return e.scope == SCOPE_GLOBAL; };

    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
        // The prefix must be a namespace of the calling file; its symbol's value is the number of
        // the file whose globals are then searched.
        const symtab_index space =
            scan(first, stop, trim(name.substr(0, colon), BLANKS, BLANKS),
                 [=](const symtab_entry& e) { return e.file == file && e.token == TOKEN_NAMESPACE; });
        if (space == 0) return 0;
        return scan(first, stop, trim(name.substr(colon + 1), BLANKS, ""),
                    [=](const symtab_entry& e) { return e.file == SymTab[space].value && is_global(e); });
    }

    // Privates come first, so they hide file-level names that are spelled the same.
    for (const Slot& slot : routine.privates()) {
        if (SymTab[slot.symbol].name == name) return slot.symbol;
    }
    const symtab_index in_this_file = scan(first, stop, name, [=](const symtab_entry& e) {
        return e.file == file &&
               (e.scope == SCOPE_LOCAL || is_global(e) || (at_top_level && e.scope == SCOPE_LOOP_TOPLEVEL));
    });
    if (in_this_file != 0) return in_this_file;
    const symtab_index global = scan(first, stop, name, is_global);
    // A global of another file counts only if it is the sole one in view: with two files exporting
    // the same name, the second scan finds the other and the result is 0.
    return global != 0 && scan(SymTab[global].next, stop, name, is_global) == 0 ? global : 0;
}

// An empty sequence passes too, as there is no element to fail the test.
bool is_text(object x) {
    return is_sequence(x) && std::ranges::all_of(elements(x), [](object c) {
               return is_integer_valued(c) && number(c) >= 0 && number(c) <= UINT8_MAX;
           });
}

bool names_routine(TokenKind token) {
    return token == TOKEN_PROCEDURE || token == TOKEN_FUNCTION || token == TOKEN_TYPE;
}

bool names_variable(TokenKind token) { return token == TOKEN_VARIABLE; }

// ROUTINE_ID routine name file target
Pc find_id(Pc pc, IdTable& table, bool (*is_right_kind)(TokenKind)) {
    const Owned name(take(pc[2].slot()));
    const symtab_index symbol =
        is_text(name) ? RTLookup(MakeCString(name), pc[3].number(), pc[1].routine()) : 0;
    // An id is made only after the kind has matched, so a failed lookup yields -1 and adds nothing
    // to the table.
    store(pc[4].value(), symbol != 0 && is_right_kind(SymTab[symbol].token) ? table.id_of(symbol) : -1);
    return pc + 5;
}

object name_of(symtab_index symbol) { return symbol != 0 ? NewString(SymTab[symbol].name) : -1; }

// Names come in id order, so the element at subscript 3 belongs to id 3.
object all_names(const IdTable& table) {
    SequenceBlock* names = NewS1(std::ssize(table.symbols));
    std::ranges::transform(table.symbols, names->begin(), name_of);
    return to_object(names);
}

}  // namespace

object IdTable::id_of(symtab_index symbol) {
    // For a new symbol the index is the old size, which is where it is then appended: with two
    // symbols present, the third gets id 3.
    const auto index = std::ranges::find(symbols, symbol) - symbols.begin();
    if (index == std::ssize(symbols)) symbols.push_back(symbol);
    return static_cast<object>(index) + 1;
}

symtab_index IdTable::symbol_of_truncated(object id) const {
    // With three symbols, 3.5 becomes 3 and is found, though symbol_of alone would refuse it; a
    // negative id becomes 0, which names nothing.
    return is_atom(id) ? symbol_of(std::clamp(get_int(id), 0, MAXINT)) : 0;
}

Pc opROUTINE_ID(Pc pc) { return find_id(pc, q_routine, names_routine); }
Pc opROUTINE_NAME(Pc pc) { return deliver<1>(pc, name_of(q_routine.symbol_of_truncated(pc[1].value()))); }
Pc opROUTINE_LIST(Pc pc) { return deliver<0>(pc, all_names(q_routine)); }

Pc opVARIABLE_ID(Pc pc) { return find_id(pc, q_variable, names_variable); }
Pc opVARIABLE_NAME(Pc pc) { return deliver<1>(pc, name_of(q_variable.symbol_of_truncated(pc[1].value()))); }
Pc opVARIABLE_LIST(Pc pc) { return deliver<0>(pc, all_names(q_variable)); }

// After a bad id a variable keeps its value, and a temporary has none to keep.
Pc opREAD(Pc pc) {
    const symtab_index symbol = q_variable.symbol_of_truncated(pc[1].value());
    const Slot& source = symbol != 0 ? val(symbol) : pc[2].slot();
    // A valid id of a variable that was never assigned also ends up as NOVALUE.
    const bool has_value = !source.is_temporary() && source.value != NOVALUE_WORD;
    return deliver<1>(pc, Ref(has_value ? source.value : NOVALUE));
}

Pc opWRITE(Pc pc) {
    const symtab_index symbol = q_variable.symbol_of_truncated(pc[1].value());
    // Owned lets go of the value if the id is bad; otherwise release() hands its reference to the
    // variable.
    Owned x(take(pc[2].slot()));
    if (symbol != 0) store(val(symbol).value, x.release());
    discard(pc[1].slot());
    return pc + 3;
}

}  // namespace executor
