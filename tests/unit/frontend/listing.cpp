/*
 * Turns the code of a compiled piece back into text and compares it. A row of expect_listings goes
 * through expect_compiled to a child process, where compile_piece fills the global symbol table
 * and listing reads it back, first the routines and then the top-level code.
 */
#include "tests/unit/frontend/listing.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "frontend/parser.h"
#include "frontend/symtab.h"
#include "runtime/allocator.h"
#include "tests/unit/support.h"

using namespace frontend;
using namespace runtime;

namespace {

constexpr int FIRST_LINE_OF_PIECE = std::ranges::count(PRELUDE, '\n') + 1;

// The letters of op_operands, one for each word of the instruction at this position.
std::string operand_kinds(const Routine& routine, int position) {
    const int op = routine.code[position];
    // The callee decides how many words follow PROC: a function of two parameters has `rvvt`, a
    // procedure `rvv`.
    if (op == PROC) {
        const symtab_entry& callee = SymTab[routine.code[position + 1]];
        return "r" + std::string(callee.routine->arg_count, 'v') +
               (callee.token == TOKEN_PROCEDURE ? "" : "t");
    }
    // The first word counts the operands, so 3 gives `nvvvt`.
    if (op_operands[op] == "n*t") return "n" + std::string(routine.code[position + 1], 'v') + "t";
    return std::string(op_operands[op]);
}

std::string symbol_text(const Routine& routine, symtab_index symbol) {
    const symtab_entry& entry = SymTab[symbol];
    if (entry.mode != MODE_TEMP) return entry.name.empty() ? show(entry.value) : std::string(entry.name);
    return "t" + std::to_string(std::ranges::find(routine.temps, symbol) - routine.temps.begin() + 1);
}

// Makes two passes: jumps may go forward, so the targets must be known before the first label is
// written. The set keeps them sorted, which numbers the labels by position.
std::string code_text(const Routine& routine, int start) {
    std::set<int> targets;
    for (int at = start; at <= routine.code.length(); ++at) {
        for (const char kind : operand_kinds(routine, at)) {
            ++at;
            if (kind == 'L') targets.insert(routine.code[at]);
        }
    }
    const auto label = [&](int at) {
        return "L" + std::to_string(std::distance(targets.begin(), targets.find(at)) + 1);
    };
    std::string text;
    for (int at = start; at <= routine.code.length(); ++at) {
        if (targets.contains(at)) text += label(at) + ": ";
        // The label is written before this, so a jump to the end still shows as `L1:`.
        if (routine.code[at] == RETURNT && at == routine.code.length()) break;
        text += opnames[routine.code[at]];
        for (const char kind : operand_kinds(routine, at)) {
            const int word = routine.code[++at];
            const bool is_number = kind == '#' || kind == 'n';
            text += " " + (kind == 'L' ? label(word)
                           : is_number ? std::to_string(word)
                                       : symbol_text(routine, word));
        }
        text += "; ";
    }
    // With no text, npos + 1 is 0 and the result is empty.
    return text.substr(0, text.find_last_not_of("; ") + 1);
}

std::string listing() {
    std::string text;
    for (const symtab_entry& entry : SymTab.items) {
        if (entry.routine == nullptr || entry.routine->first_line < FIRST_LINE_OF_PIECE) continue;
        text += std::string(entry.name) + " { " + code_text(*entry.routine, 1) + " } ";
    }
    const Routine& top = *SymTab[TopLevelSub].routine;
    for (int line = FIRST_LINE_OF_PIECE; line < top.line_table.length(); ++line) {
        if (top.line_table[line] == LINE_WITHOUT_CODE) continue;
        // The table holds the number of words before the line, and code counts from 1. This call
        // runs to the end of the code, so the first line with code is enough.
        text += code_text(top, top.line_table[line] + 1);
        break;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void compile_piece(std::string_view source) {
    constexpr int CALL_BACK_TEMPS = 3;
    NOVALUE = NewDouble(NOVALUE_NUMBER);
    // Symbols are numbered in order of entry: three temporaries and `_call_back_` take 1 to 4, so
    // that `if` gets 5, as the SymbolTable tests expect.
    for (int i = 0; i < CALL_BACK_TEMPS; ++i) tmp_alloc();
    make_routine(NewEntry("_call_back_", 0, SCOPE_NONE, TOKEN_PROCEDURE));
    file_name.append("piece.qx");
    std::string text = std::string(PRELUDE).append(source);
    std::freopen("/dev/null", "r", stdin);  // a compile error waits for a key
    // fmemopen reads from the buffer of `text`, which must outlive the compile.
    compile(fmemopen(text.data(), text.size(), "r"));
}

}  // namespace

void expect_compiled(std::string_view source, std::string (*describe)(), std::string_view expected) {
    const auto report = [&] {
        compile_piece(source);
        std::fputs(describe().c_str(), stderr);
        // Ends the child without destructors or exit handlers; the text is already out, as stderr
        // is not buffered.
        std::_Exit(0);
    };
    constexpr std::size_t SHOWN_SOURCE = 300;
    EXPECT_EXIT(report(), testing::ExitedWithCode(0), testing::Eq(std::string(expected)))
        << source.substr(0, SHOWN_SOURCE);
}

void expect_listings(std::initializer_list<Translation> table) {
    for (const Translation& row : table) expect_compiled(row.source, listing, row.listing);
}
