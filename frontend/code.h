// The code that is being written, and its table of source lines. All top-level statements share one code
// sequence, which is put aside while a routine is compiled. A jump forward is written with a blank target
// and patched when the parser gets there.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "frontend/global.h"

namespace frontend {

extern Numbered<std::int32_t> Code;

// The position of the next word.
inline int here() { return Code.length() + 1; }

inline void emit(std::int32_t word) { Code.items.push_back(word); }
inline void emit_words(std::initializer_list<std::int32_t> words) {
    for (const std::int32_t word : words) emit(word);
}

inline void backpatch(int position, std::int32_t word) { Code[position] = word; }

// Writes a blank target, and returns its position.
int emit_forward_addr();

// Lets each forward jump since the last call skip an unconditional jump on which it lands.
void StraightenBranches();

// Notes that a statement begins here. With `sline`, a traced or profiled line also gets its STARTLINE.
void StartSourceLine(bool sline);

void CreateTopLevel();

// Opens the code of a routine whose header is on the current line.
void LeaveTopLevel(symtab_index routine);

// Hands the finished code and line table to the current routine's record.
void FinishCode();

// Finishes a routine, and opens the top-level code again.
void EnterTopLevel();

}  // namespace frontend
