/*
 * Keeps one code sequence open at a time, that of CurrentSub. Opening a routine moves its code
 * into Code, and closing it moves the code back, so the copy in the routine's record must not be
 * read in between. Positions count from 1, which makes the length of Code the position of its last
 * word.
 */
#include "frontend/code.h"

#include "frontend/emit.h"
#include "frontend/options.h"
#include "frontend/source.h"
#include "frontend/symtab.h"

namespace frontend {

using namespace runtime;

Numbered<std::int32_t> Code;

namespace {

std::vector<int> branch_list;
int LastLineNumber = 0;  // the line of the latest statement, in any routine

Routine& current_routine() { return *SymTab[CurrentSub].routine; }

bool is_unconditional_jump(std::int32_t op) { return op == ELSE || op == ENDWHILE || op == EXIT; }

// Code changes hands, and is never copied.
void switch_to(symtab_index routine) {
    CurrentSub = routine;
    Code = std::move(current_routine().code);
    previous_op = NO_OP;
}

}  // namespace

int emit_forward_addr() {
    emit(0);
    return branch_list.emplace_back(Code.length());
}

// From the last jump to the first, so that one hop is enough for a whole chain.
void StraightenBranches() {
    for (; !branch_list.empty(); branch_list.pop_back()) {
        const int branch = branch_list.back();
        const int target = Code[branch];
        // If word 10 jumps to 40, where an ELSE leads to 75, word 10 becomes 75. A target at the
        // end of the code has no instruction to look at yet.
        if (target < here() && is_unconditional_jump(Code[target])) Code[branch] = Code[target + 1];
    }
}

void StartSourceLine(bool sline) {
    Routine& routine = current_routine();
    Numbered<int>& LineTable = routine.line_table;
    const int lines_before = gline_number - routine.first_line;
    const bool first_on_line = std::exchange(LastLineNumber, gline_number) != gline_number;
    if (LineTable.length() > lines_before) return;
    LineTable.items.resize(static_cast<std::size_t>(lines_before), LINE_WITHOUT_CODE);
    LineTable.append(Code.length());
    if (!sline || !first_on_line || !options.marks_lines()) return;
    keep_line_for_trace();
    emit_op(STARTLINE, gline_number);
}

void CreateTopLevel() {
    switch_to(TopLevelSub);
    current_routine().first_line = 1;
}

void LeaveTopLevel(symtab_index routine) {
    current_routine().code = std::move(Code);
    switch_to(routine);
    current_routine().first_line = gline_number;
}

void FinishCode() {
    // branch_list holds positions in Code, so the jumps are straightened before the code is moved
    // away.
    StraightenBranches();
    Routine& routine = current_routine();
    routine.code = std::move(Code);
    routine.line_table.append(END_OF_LINES);
    routine.free_temps = std::vector<symtab_index>();
}

void EnterTopLevel() {
    FinishCode();
    switch_to(TopLevelSub);
}

}  // namespace frontend
