// The dispatch loop, and the table that says which handler runs each opcode.
#pragma once

#include <array>
#include <vector>

#include "executor/checks.h"

namespace executor {

constexpr int EXECUTOR_FILE = 13;  // this module's number in the routine-name table

// Where the loop runs a chain of two instructions (executor/chains.h).
struct Chain {
    Opcode first;
    Opcode then;
    Check check;  // the second instruction's
    int operand;  // of the second instruction, which reads the first one's result
    Word address;
};

// What the linker can put in place of an opcode: places in the dispatch loop.
struct EntryPoints {
    // For each opcode and each Check. Most handlers have one version for all four.
    std::array<std::array<Word, CHECK_KINDS>, MAX_OPCODE + 1> operation;
    Word two_subscripts;
    Word dollar;
    Word lending_call;
    Word proven_call;
    std::vector<Chain> chains;
    Word lent_return;
    Word noted_assignment;
};

// Finds every opcode's handler by its name in the routine-name table.
EntryPoints find_entry_points();

// Runs instructions until a handler returns stop_running(). A call-back enters it again.
void do_exec(Pc start);
Pc stop_running();

}  // namespace executor
