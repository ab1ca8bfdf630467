// The predefined names. Their order is fixed: it gives them their symbols, and a source file may write
// most of them as a single compact byte that stands for a position in this list.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/global.h"

namespace frontend {

// One predefined name and what the parser needs to know of it. The last three fields have defaults
// because a keyword is never called: its entries stop after the token. The built-ins set an opcode
// and an argument count, and leave out the effect when it is 0.
struct Key {
    // Views a string literal, which lasts as long as the program, so nothing has to own or free
    // the characters.
    std::string_view name;
    // Tells built-ins from the program's own routines. For SCOPE_BUILTIN, Call emits the routine's
    // opcode in place of PROC, and TypeCheck does not emit a call to the type.
    Scope scope;
    // Decides where the name may stand. Factor takes TOKEN_FUNCTION and TOKEN_TYPE as the start of
    // a call but rejects TOKEN_PROCEDURE, so `length` can be part of an expression and `puts`
    // cannot. The word `type` itself has TOKEN_TYPE_KEYWORD, apart from types such as `integer`.
    TokenKind token;
    runtime::Opcode opcode{};
    // The exact number, since ParseArgs allows neither fewer nor more. With 0 the parentheses are
    // still required, as in `time()`.
    int arg_count = 0;
    // Bits that Call adds to the effect of the routine being compiled, so they spread to its
    // callers. Any bit but none also lets function_call warn when a condition might skip the call.
    // E_ALL_EFFECT includes the bits of the program's variables, E_OTHER_EFFECT does not.
    std::int32_t effect = 0;
};

// The two ranges of compact bytes are 129 to 152 and 171 to 234. Bytes 153 to 170, and those from
// 235 up, stand for no name.
constexpr int FIRST_KEYWORD_BYTE = 129;
// Also the index in keylist of the first built-in, so it must equal the number of keywords that
// open the list.
constexpr int KEYWORD_BYTES = 24;
constexpr int FIRST_BUILTIN_BYTE = 171;
constexpr int BUILTIN_BYTES = 64;

// The first 88 entries are found by position alone: one inserted or moved among them would change
// what later bytes mean, so a further name belongs after `platform`. Being inline, the array is a
// single object for the whole program, and a pointer to an entry is the same wherever it was
// obtained.
inline constexpr Key keylist[] = {
    // Compact bytes 129 to 152
    {"if", SCOPE_KEYWORD, TOKEN_IF},
    {"end", SCOPE_KEYWORD, TOKEN_END},
    {"then", SCOPE_KEYWORD, TOKEN_THEN},
    {"procedure", SCOPE_KEYWORD, TOKEN_PROCEDURE_KEYWORD},
    {"else", SCOPE_KEYWORD, TOKEN_ELSE},
    {"for", SCOPE_KEYWORD, TOKEN_FOR},
    {"return", SCOPE_KEYWORD, TOKEN_RETURN},
    {"do", SCOPE_KEYWORD, TOKEN_DO},
    {"elsif", SCOPE_KEYWORD, TOKEN_ELSIF},
    {"while", SCOPE_KEYWORD, TOKEN_WHILE},
    {"type", SCOPE_KEYWORD, TOKEN_TYPE_KEYWORD},
    {"constant", SCOPE_KEYWORD, TOKEN_CONSTANT},
    {"to", SCOPE_KEYWORD, TOKEN_TO},
    {"and", SCOPE_KEYWORD, TOKEN_AND},
    {"or", SCOPE_KEYWORD, TOKEN_OR},
    {"exit", SCOPE_KEYWORD, TOKEN_EXIT},
    {"function", SCOPE_KEYWORD, TOKEN_FUNCTION_KEYWORD},
    {"global", SCOPE_KEYWORD, TOKEN_GLOBAL},
    {"by", SCOPE_KEYWORD, TOKEN_BY},
    {"not", SCOPE_KEYWORD, TOKEN_NOT},
    {"include", SCOPE_KEYWORD, TOKEN_INCLUDE},
    {"with", SCOPE_KEYWORD, TOKEN_WITH},
    {"without", SCOPE_KEYWORD, TOKEN_WITHOUT},
    {"xor", SCOPE_KEYWORD, TOKEN_XOR},

    // Compact bytes 171 to 234
    {"length", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::LENGTH, 1},
    {"puts", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::PUTS, 2, E_OTHER_EFFECT},
    {"integer", SCOPE_BUILTIN, TOKEN_TYPE, runtime::IS_AN_INTEGER, 1},
    {"sequence", SCOPE_BUILTIN, TOKEN_TYPE, runtime::IS_A_SEQUENCE, 1},
    {"position", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::POSITION, 2, E_OTHER_EFFECT},
    {"object", SCOPE_BUILTIN, TOKEN_TYPE, runtime::IS_AN_OBJECT, 1},
    {"append", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::APPEND, 2},
    {"prepend", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::PREPEND, 2},
    {"print", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::PRINT, 2, E_OTHER_EFFECT},
    {"printf", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::PRINTF, 3, E_OTHER_EFFECT},
    {"clear_screen", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::CLEAR_SCREEN, 0, E_OTHER_EFFECT},
    {"floor", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::FLOOR, 1},
    {"getc", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::GETC, 1, E_OTHER_EFFECT},
    {"gets", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::GETS, 1, E_OTHER_EFFECT},
    {"get_key", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::GET_KEY, 0},
    {"rand", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::RAND, 1},
    {"repeat", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::REPEAT, 2},
    {"atom", SCOPE_BUILTIN, TOKEN_TYPE, runtime::IS_AN_ATOM, 1},
    {"compare", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::COMPARE, 2},
    {"find", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::FIND, 2},
    {"match", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::MATCH, 2},
    {"time", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::TIME, 0},
    {"command_line", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::COMMAND_LINE, 0},
    {"open", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::OPEN, 2, E_OTHER_EFFECT},
    {"close", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::CLOSE, 1, E_OTHER_EFFECT},
    {"trace", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::TRACE, 1},
    {"getenv", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::GETENV, 1},
    {"sqrt", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::SQRT, 1},
    {"sin", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::SIN, 1},
    {"cos", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::COS, 1},
    {"tan", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::TAN, 1},
    {"log", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::LOG, 1},
    {"system", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::SYSTEM, 2, E_OTHER_EFFECT},
    {"date", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::DATE, 0},
    {"remainder", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::REMAINDER, 2},
    {"power", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::POWER, 2},
    {"machine_func", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::MACHINE_FUNC, 2, E_OTHER_EFFECT},
    {"machine_proc", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::MACHINE_PROC, 2, E_OTHER_EFFECT},
    {"abort", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::ABORT, 1, E_OTHER_EFFECT},
    {"peek", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::PEEK, 1},
    {"poke", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::POKE, 2, E_OTHER_EFFECT},
    {"call", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::CALL, 1, E_OTHER_EFFECT},
    {"sprintf", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::SPRINTF, 2},
    {"arctan", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::ARCTAN, 1},
    {"and_bits", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::AND_BITS, 2},
    {"or_bits", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::OR_BITS, 2},
    {"xor_bits", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::XOR_BITS, 2},
    {"not_bits", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::NOT_BITS, 1},
    {"pixel", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::PIXEL, 2, E_OTHER_EFFECT},
    {"get_pixel", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::GET_PIXEL, 1},
    {"mem_copy", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::MEM_COPY, 3, E_OTHER_EFFECT},
    {"mem_set", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::MEM_SET, 3, E_OTHER_EFFECT},
    {"c_proc", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::C_PROC, 2, E_ALL_EFFECT},
    {"c_func", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::C_FUNC, 2, E_ALL_EFFECT},
    {"routine_id", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::ROUTINE_ID, 1},
    {"call_proc", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::CALL_PROC, 2, E_ALL_EFFECT},
    {"call_func", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::CALL_FUNC, 2, E_ALL_EFFECT},
    {"poke4", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::POKE4, 2, E_OTHER_EFFECT},
    {"peek4s", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::PEEK4S, 1},
    {"peek4u", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::PEEK4U, 1},
    {"profile", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::PROFILE, 1},
    {"equal", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::EQUAL, 2},
    {"system_exec", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::SYSTEM_EXEC, 2, E_OTHER_EFFECT},
    {"platform", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::PLATFORM, 0},

    // No compact byte
    {"routine_name", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::ROUTINE_NAME, 1},
    {"routine_list", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::ROUTINE_LIST, 0},
    {"variable_id", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::VARIABLE_ID, 1},
    {"variable_name", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::VARIABLE_NAME, 1},
    {"variable_list", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::VARIABLE_LIST, 0},
    {"read", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::READ, 1},
    {"write", SCOPE_BUILTIN, TOKEN_PROCEDURE, runtime::WRITE, 2},
    {"version", SCOPE_BUILTIN, TOKEN_FUNCTION, runtime::VERSION, 0},
    {"qldir", SCOPE_KEYWORD, TOKEN_QLDIR},
    {"_toplevel_", SCOPE_BUILTIN, TOKEN_PROCEDURE, {}, 0, E_ALL_EFFECT},
};

// The name that a byte of source stands for, if it is a compact byte.
constexpr const Key* compact_key(unsigned char byte) {
    // The subtraction is done in int, so a byte below the range gives a negative index and fails
    // the first test instead of wrapping round. Byte 129 gives 0, `if`; 152 gives 23, `xor`; 153
    // gives 24 and falls through.
    if (const int i = byte - FIRST_KEYWORD_BYTE; i >= 0 && i < KEYWORD_BYTES) return &keylist[i];
    // Built-ins follow the keywords directly in the list, though their bytes do not. Byte 171
    // gives 0 and so keylist[24], `length`; byte 234 gives 63 and so keylist[87], `platform`, the
    // last entry that a byte can reach.
    if (const int i = byte - FIRST_BUILTIN_BYTE; i >= 0 && i < BUILTIN_BYTES)
        return &keylist[KEYWORD_BYTES + i];
    // Ordinary characters end here too, as does every byte in the gap, so a caller must test for
    // null before using the result.
    return nullptr;
}

}  // namespace frontend
