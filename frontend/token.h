// What the scanner hands to the parser. Names and literals enter the symbol table as they are read, so a
// token is only a kind and a symbol, and the parser never sees text.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/opcodes.h"

namespace frontend {

// A position in SymTab, or 0 for none.
using symtab_index = int;

enum TokenKind : std::int16_t {
    // Names
    TOKEN_VARIABLE = -100,  // also a constant, and any name that is not declared yet
    TOKEN_PROCEDURE = 27,
    TOKEN_FUNCTION = 501,
    TOKEN_TYPE = 504,
    TOKEN_NAMESPACE = 523,
    TOKEN_QUALIFIED_VARIABLE = 515,
    TOKEN_QUALIFIED_FUNCTION = 524,
    TOKEN_QUALIFIED_PROCEDURE = 525,
    TOKEN_QUALIFIED_TYPE = 526,

    // Literals
    TOKEN_NUMBER = 502,
    TOKEN_STRING = 503,

    // Operators and keywords that stand for an operation have its opcode as their kind.
    TOKEN_LESS = runtime::LESS,
    TOKEN_GREATEREQ = runtime::GREATEREQ,
    TOKEN_EQUALS = runtime::EQUALS,
    TOKEN_NOTEQ = runtime::NOTEQ,
    TOKEN_LESSEQ = runtime::LESSEQ,
    TOKEN_GREATER = runtime::GREATER,
    TOKEN_NOT = runtime::NOT,
    TOKEN_AND = runtime::AND,
    TOKEN_OR = runtime::OR,
    TOKEN_XOR = runtime::XOR,
    TOKEN_MINUS = runtime::MINUS,
    TOKEN_PLUS = runtime::PLUS,
    TOKEN_MULTIPLY = runtime::MULTIPLY,
    TOKEN_DIVIDE = runtime::DIVIDE,
    TOKEN_CONCAT = runtime::CONCAT,
    TOKEN_RIGHT_BRACE = runtime::RIGHT_BRACE,
    TOKEN_IF = runtime::IF,
    TOKEN_FOR = runtime::FOR,
    TOKEN_ELSE = runtime::ELSE,
    TOKEN_WHILE = runtime::WHILE,
    TOKEN_EXIT = runtime::EXIT,
    TOKEN_QLDIR = runtime::QLDIR,

    // Other keywords
    TOKEN_PROCEDURE_KEYWORD = -99,
    TOKEN_FUNCTION_KEYWORD = -98,
    TOKEN_END = 402,
    TOKEN_TO = 403,
    TOKEN_BY = 404,
    TOKEN_THEN = 409,
    TOKEN_DO = 410,
    TOKEN_GLOBAL = 411,
    TOKEN_RETURN = 412,
    TOKEN_ELSIF = 413,
    TOKEN_TYPE_KEYWORD = 415,
    TOKEN_CONSTANT = 416,
    TOKEN_INCLUDE = 417,
    TOKEN_WITH = 419,
    TOKEN_WITHOUT = 420,

    // Other signs
    TOKEN_DOLLAR = -13,
    TOKEN_COLON = -12,
    TOKEN_BANG = -1,
    TOKEN_QUESTION_MARK = 63,
    TOKEN_LEFT_BRACE = 509,
    TOKEN_LEFT_SQUARE = 510,
    TOKEN_COMMA = 511,
    TOKEN_RIGHT_SQUARE = 512,
    TOKEN_LEFT_ROUND = 513,
    TOKEN_RIGHT_ROUND = 514,
    TOKEN_SLICE = 516,
    TOKEN_PLUS_ASSIGN = 518,
    TOKEN_MINUS_ASSIGN = 519,
    TOKEN_MULTIPLY_ASSIGN = 520,
    TOKEN_DIVIDE_ASSIGN = 521,
    TOKEN_CONCAT_ASSIGN = 522,

    TOKEN_END_OF_FILE = 26,
    TOKEN_ILLEGAL = 999,
};

struct Token {
    TokenKind kind;
    symtab_index symbol = 0;
};

constexpr runtime::Opcode opcode_of(TokenKind operator_kind) {
    return static_cast<runtime::Opcode>(operator_kind);
}

// Whether a declaration may take this token as its name.
constexpr bool is_plain_name(TokenKind kind) {
    return kind == TOKEN_VARIABLE || kind == TOKEN_FUNCTION || kind == TOKEN_TYPE || kind == TOKEN_PROCEDURE;
}

constexpr bool is_variable(TokenKind kind) {
    return kind == TOKEN_VARIABLE || kind == TOKEN_QUALIFIED_VARIABLE;
}
constexpr bool is_type(TokenKind kind) { return kind == TOKEN_TYPE || kind == TOKEN_QUALIFIED_TYPE; }

// How a message speaks of a token of this kind.
std::string_view LexName(TokenKind kind);

}  // namespace frontend
