// Routine ids and variable ids: small numbers that a program gets for a name at run time.
#pragma once

#include "executor/state.h"

namespace executor {

// The ids count from 1, in the order in which they were first asked for.
struct IdTable {
    std::vector<symtab_index> symbols;

    object id_of(symtab_index symbol);

    // 0 for anything but an atom from 1 to the last id.
    symtab_index symbol_of(object id) const {
        if (is_sequence(id)) return 0;
        const double n = number(id);
        return n >= 1 && n <= static_cast<int>(symbols.size()) ? symbols[static_cast<int>(n) - 1] : 0;
    }

    // The same after dropping the id's fraction, so that the last id and a half is still good.
    symtab_index symbol_of_truncated(object id) const;
};

extern IdTable q_routine;

}  // namespace executor
