// Names and their scopes. Every name, literal and temporary is an entry of SymTab for good; the names that
// are visible at this point of the source are also linked into hash buckets, newest first, so an inner
// name hides an outer one by standing before it.
//
// Making an entry may move SymTab. Keep symbols, not references to entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/global.h"

namespace frontend {

// The bits of a name's usage. That of a temporary is a runtime::ResultType.
constexpr std::uint8_t USAGE_READ = 1;
constexpr std::uint8_t USAGE_WRITTEN = 2;

constexpr int ANY_FILE = -1;

extern symtab_index CurrentSub;      // the routine being compiled
extern symtab_index last_sym;        // the newest name
extern symtab_index file_start_sym;  // the newest name when the current file began
extern symtab_index object_type, atom_type, integer_type, sequence_type;

// An entry without a name, for a literal or a temporary.
symtab_index tmp_alloc();

// A name of the current file, in no bucket yet. Its text must last until the process ends.
symtab_index NewEntry(std::string_view name, int var_number, Scope scope, TokenKind token,
                      symtab_index declared_type = 0);

// Gives a name the record of a routine.
Routine& make_routine(symtab_index symbol);

// Enters the keywords and the built-in routines.
void InitSymTab();

std::uint32_t hashfn(std::string_view name);

// What a name means here or, given a file, among the globals of that file. A name that means nothing, or
// too much, gets an undefined or ambiguous entry, which the parser either declares or reports.
Token keyfind(std::string_view name, int file = ANY_FILE);

// The globals among which an ambiguous name cannot choose, oldest first.
std::vector<symtab_index> dup_globals(symtab_index ambiguous);

// A compile error if the current file has declared this name already.
void DefinedYet(symtab_index symbol);

// The entry for a new declaration of this name: the same one if it stands for nothing yet, else a new one
// that hides it.
symtab_index entry_to_declare(symtab_index found);

void Reveal(symtab_index symbol);
void Hide(symtab_index symbol);

// These hide the names of the file or routine that has ended, and warn of those it made no use of.
void HideLocals();
void ExitScope();

inline bool is_loop_variable(symtab_index symbol) {
    return SymTab[symbol].scope == SCOPE_LOOP_PRIVATE || SymTab[symbol].scope == SCOPE_LOOP_TOPLEVEL;
}

// Whether a variable is declared with this built-in type, or with a type whose parameter is.
bool is_declared_as(symtab_index variable, symtab_index builtin_type);

// A path without its directories.
std::string_view name_ext(std::string_view path);

}  // namespace frontend
