// What the front end leaves behind for the executor: the symbols, each routine's IL and line table, and
// where every source line came from. All of it lives until the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/token.h"
#include "runtime/object.h"
#include "runtime/opcodes.h"

namespace frontend {

using runtime::object;

constexpr std::string_view INTERPRETER_VERSION = "2.5 alpha";
constexpr int INTERPRETER_VERSION_NO[] = {2, 5};

// The value of a variable that has none yet. It is an ordinary double, unlike runtime::NOVALUE_WORD.
constexpr double NOVALUE_NUMBER = -1.295837195871e+307;
extern object NOVALUE;

// A sequence whose positions count from 1, as symbols, code positions, lines and files do.
template <typename T>
struct Numbered {
    std::vector<T> items;

    T& operator[](int position) { return items[static_cast<std::size_t>(position - 1)]; }
    const T& operator[](int position) const { return items[static_cast<std::size_t>(position - 1)]; }
    int length() const { return static_cast<int>(items.size()); }

    // Returns the new item's position.
    int append(T item) {
        items.push_back(std::move(item));
        return length();
    }
};

// For each source line of a routine, the length of its code when the line began, or one of these.
constexpr int LINE_WITHOUT_CODE = -1;
constexpr int END_OF_LINES = -2;

enum Mode : std::uint8_t { MODE_NONE, MODE_NORMAL, MODE_CONSTANT, MODE_TEMP };

enum Scope : std::uint8_t {
    SCOPE_NONE,  // also a temporary that is free
    SCOPE_TEMP_IN_USE,
    SCOPE_LOOP_PRIVATE,
    SCOPE_PRIVATE,
    SCOPE_LOOP_TOPLEVEL,
    SCOPE_LOCAL,
    SCOPE_GLOBAL,
    SCOPE_BUILTIN,
    SCOPE_KEYWORD,
    SCOPE_UNDEFINED,
    SCOPE_AMBIGUOUS,  // global in several other files
};

// What a call may change. Each variable outside routines has one of the low bits, which it shares.
constexpr int VARIABLE_EFFECT_BITS = 29;
constexpr std::int32_t E_OTHER_EFFECT = 1 << VARIABLE_EFFECT_BITS;  // input and output
constexpr std::int32_t E_ALL_EFFECT = 2 * E_OTHER_EFFECT - 1;

// What a routine's symbol has beyond a variable's.
struct Routine {
    Numbered<std::int32_t> code;
    Numbered<int> line_table;
    int first_line = 0;  // the index in slist of the line that line_table[1] describes
    std::vector<symtab_index> temps;
    std::vector<symtab_index> free_temps;  // while it is compiled: a heap with the newest on top
    runtime::Opcode opcode{};              // of a built-in
    int arg_count = 0;
    std::int32_t effect = 0;
};

// A name, a literal or a temporary.
struct symtab_entry {
    object value = 0;       // NOVALUE, a constant's value where it is known, or a namespace's file number
    symtab_index next = 0;  // the next name to be made: after a routine come its parameters and privates
    Mode mode = MODE_NONE;
    Scope scope = SCOPE_NONE;
    std::uint8_t usage = 0;
    TokenKind token{};
    int file = 0;
    int var_number = 0;
    int init_level = -1;
    symtab_index declared_type = 0;
    std::uint32_t hash = 0;
    symtab_index same_hash = 0;  // the next older name in its bucket
    std::string_view name;
    Routine* routine = nullptr;
};

struct SourceLine {
    int line;  // within its file
    int file;
};

extern Numbered<symtab_entry> SymTab;
extern symtab_index TopLevelSub;  // owns the top-level code of all files; the program's names follow it
extern Numbered<SourceLine> slist;
extern Numbered<std::string> traced_text;  // by position in slist, for the lines that have a STARTLINE
extern Numbered<std::string> file_name;
extern std::string qldir;

}  // namespace frontend
