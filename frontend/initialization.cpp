#include "frontend/initialization.h"

#include <vector>

#include "frontend/emit.h"
#include "frontend/expressions.h"
#include "frontend/symtab.h"

namespace frontend {
namespace {

constexpr int NOT_INITIALIZED = -1;

std::vector<symtab_index> init_stack;
int stmt_nest = 0;

bool may_have_no_value(symtab_index symbol) {
    const symtab_entry& entry = SymTab[symbol];
    if (entry.mode != MODE_NORMAL || entry.init_level != NOT_INITIALIZED || is_loop_variable(symbol))
        return false;
    const bool is_parameter =
        entry.scope == SCOPE_PRIVATE && entry.var_number < SymTab[CurrentSub].routine->arg_count;
    return !is_parameter;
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
}

void InitNest() { ++stmt_nest; }

void InitDelete() {
    --stmt_nest;
    while (!init_stack.empty() && SymTab[init_stack.back()].init_level > stmt_nest) {
        SymTab[init_stack.back()].init_level = NOT_INITIALIZED;
        init_stack.pop_back();
    }
}

}  // namespace frontend
