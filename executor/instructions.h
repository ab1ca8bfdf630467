// Reading the front end's IL an instruction at a time, as the linker does.
#pragma once

#include <string_view>
#include <vector>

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

// Whether the layout's letter stands for a value that the instruction reads or sets.
inline bool names_a_value(char kind) { return kind == 'v' || kind == 't'; }

// Whether other code than that of the routines called by name may run during the instruction, or a
// variable be read or written by its id.
inline bool goes_beyond(Opcode opcode) {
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

// Whether the instruction reads or sets the symbol's value.
inline bool names(Instruction at, symtab_index symbol) {
    for (int word = 1; word < at.length(); ++word) {
        if (at.words[word] == symbol && names_a_value(at.kind(word))) return true;
    }
    return false;
}

// Whether the instruction may jump.
inline bool jumps(Instruction at) {
    for (int word = 1; word < at.length(); ++word) {
        if (at.kind(word) == 'L') return true;
    }
    return false;
}

inline bool is_subscript_assignment(Instruction at) {
    const Opcode opcode = at.opcode();
    return opcode == ASSIGN_SUBS || opcode == ASSIGN_SUBS_CHECK || opcode == ASSIGN_SUBS_I;
}

// By the offset of an instruction's first word: whether some jump of the code lands there.
inline std::vector<bool> landings_of(const std::vector<std::int32_t>& code) {
    std::vector<bool> landings(code.size() + 1);
    for (Instruction at{code.data()}; at.words != code.data() + code.size(); at = at.next()) {
        if (const int word = at.jump_word()) landings[static_cast<std::size_t>(at.words[word] - 1)] = true;
    }
    return landings;
}

}  // namespace executor
