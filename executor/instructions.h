// Reading the front end's IL an instruction at a time, as the linker does.
#pragma once

#include <string_view>

#include "executor/state.h"
#include "frontend/symtab.h"

namespace executor {

// One instruction of the IL. A PROC's length depends on its routine, so routines must be declared first.
struct Instruction {
    const std::int32_t* words;

    Opcode opcode() const { return static_cast<Opcode>(words[0]); }
    std::string_view layout() const { return op_operands[opcode()]; }
    Instruction next() const { return {words + length()}; }
    std::int32_t last_word() const { return words[length() - 1]; }

    int length() const {
        if (opcode() == PROC) return linked(words[1]).call_length;
        return 1 + static_cast<int>(layout().size()) + (layout().starts_with('n') ? words[1] - 1 : 0);
    }

    // The word that holds the position that the instruction may jump to, or 0 if it has none.
    int jump_word() const {
        const std::size_t at = layout().find('L');
        return opcode() == PROC || at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    }

    // The layout's letter for a word, where the opcode is word 0.
    char kind(int word) const {
        if (opcode() == PROC && word > 1) return word < 2 + linked(words[1]).arg_count ? 'v' : 't';
        if (layout().starts_with('n') && word > 1) return word < 2 + words[1] ? 'v' : 't';
        return layout()[static_cast<std::size_t>(word - 1)];
    }
};

inline bool is_temporary(symtab_index symbol) { return frontend::SymTab[symbol].mode == frontend::MODE_TEMP; }

}  // namespace executor
