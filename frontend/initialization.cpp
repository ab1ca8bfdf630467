#include "frontend/initialization.h"

#include <vector>

#include "frontend/emit.h"
#include "frontend/expressions.h"
#include "frontend/symtab.h"

namespace frontend {
namespace {

constexpr int NOT_INITIALIZED = -1;
constexpr int TOP_LEVEL = 0;

std::vector<symtab_index> init_stack;
int stmt_nest = 0;

// Whether the top-level code has taken a routine id. A routine can run before the top-level code that
// precedes its definition only by an id, and the first id that lets it do so is taken by top-level code that
// precedes it too: inside a routine, an id can be taken only of a routine defined up to that one.
bool ids_taken = false;

// What the top-level code set after that, which the routines defined later cannot count on.
std::vector<symtab_index> top_level_only;

// A constant that the program computes has no value until its declaration has run.
bool may_have_no_value(symtab_index symbol) {
    const symtab_entry& entry = SymTab[symbol];
    if (entry.init_level != NOT_INITIALIZED) return false;
    if (entry.mode == MODE_CONSTANT) return entry.value == NOVALUE;
    if (entry.mode != MODE_NORMAL || is_loop_variable(symbol)) return false;
    const bool is_parameter =
        entry.scope == SCOPE_PRIVATE && entry.var_number < SymTab[CurrentSub].routine->arg_count;
    return !is_parameter;
}

void set_levels(const std::vector<symtab_index>& symbols, int level) {
    for (const symtab_index symbol : symbols) SymTab[symbol].init_level = level;
}

}  // namespace

void InitCheck(symtab_index variable, bool reading) {
    if (!may_have_no_value(variable)) return;
    if (reading) {
        const bool is_private = SymTab[variable].scope == SCOPE_PRIVATE;
        emit_op(is_private ? runtime::PRIVATE_INIT_CHECK : runtime::GLOBAL_INIT_CHECK, variable);
    }
    if (short_circuit_B) return;
    init_stack.push_back(variable);
    SymTab[variable].init_level = stmt_nest;
    if (ids_taken && stmt_nest == TOP_LEVEL && CurrentSub == TopLevelSub) top_level_only.push_back(variable);
}

void InitNest() { ++stmt_nest; }

void InitDelete() {
    --stmt_nest;
    while (!init_stack.empty() && SymTab[init_stack.back()].init_level > stmt_nest) {
        SymTab[init_stack.back()].init_level = NOT_INITIALIZED;
        init_stack.pop_back();
    }
}

void InitIdTaken() { ids_taken = true; }

// The hidden symbols stay in init_stack below the routine's own, where InitDelete stops before them.
void InitEnterRoutine() { set_levels(top_level_only, NOT_INITIALIZED); }

void InitLeaveRoutine() { set_levels(top_level_only, TOP_LEVEL); }

}  // namespace frontend
