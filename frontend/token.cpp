/*
 * Turns a token kind into the words that a message uses for it, by searching a constant table from
 * the top.
 */
#include "frontend/token.h"

namespace frontend {
namespace {

struct TokenName {
    TokenKind kind;
    const char* text;
};

// Rows are matched by kind and not by position, so their order is free. Names and literals are
// described with an article, while keywords and signs are quoted as they are written: TOKEN_TYPE,
// the name of a type, gives a type without quotes, and TOKEN_TYPE_KEYWORD gives the quoted word. A
// qualified name reads the same as a plain one.
constexpr TokenName token_name[] = {
    {TOKEN_VARIABLE, "a variable"},
    {TOKEN_PROCEDURE, "a procedure"},
    {TOKEN_FUNCTION, "a function"},
    {TOKEN_TYPE, "a type"},
    {TOKEN_NAMESPACE, "a namespace qualifier"},
    {TOKEN_QUALIFIED_VARIABLE, "a variable"},
    {TOKEN_QUALIFIED_PROCEDURE, "a procedure"},
    {TOKEN_QUALIFIED_FUNCTION, "a function"},
    {TOKEN_QUALIFIED_TYPE, "a type"},
    {TOKEN_NUMBER, "a number"},
    {TOKEN_STRING, "a character string"},
    {TOKEN_SLICE, "a slice"},
    {TOKEN_END_OF_FILE, "the end of file"},
    {TOKEN_ILLEGAL, "an illegal character"},
    {TOKEN_AND, "'and'"},
    {TOKEN_BY, "'by'"},
    {TOKEN_CONSTANT, "'constant'"},
    {TOKEN_DO, "'do'"},
    {TOKEN_ELSE, "'else'"},
    {TOKEN_ELSIF, "'elsif'"},
    {TOKEN_END, "'end'"},
    {TOKEN_EXIT, "'exit'"},
    {TOKEN_FOR, "'for'"},
    {TOKEN_FUNCTION_KEYWORD, "'function'"},
    {TOKEN_GLOBAL, "'global'"},
    {TOKEN_IF, "'if'"},
    {TOKEN_INCLUDE, "'include'"},
    {TOKEN_NOT, "'not'"},
    {TOKEN_OR, "'or'"},
    {TOKEN_PROCEDURE_KEYWORD, "'procedure'"},
    {TOKEN_RETURN, "'return'"},
    {TOKEN_THEN, "'then'"},
    {TOKEN_TO, "'to'"},
    {TOKEN_TYPE_KEYWORD, "'type'"},
    {TOKEN_WHILE, "'while'"},
    {TOKEN_WITH, "'with'"},
    {TOKEN_WITHOUT, "'without'"},
    {TOKEN_LESS, "'<'"},
    {TOKEN_LESSEQ, "'<='"},
    {TOKEN_EQUALS, "'='"},
    {TOKEN_NOTEQ, "'!='"},
    {TOKEN_GREATEREQ, "'>='"},
    {TOKEN_GREATER, "'>'"},
    {TOKEN_PLUS, "'+'"},
    {TOKEN_MINUS, "'-'"},
    {TOKEN_MULTIPLY, "'*'"},
    {TOKEN_DIVIDE, "'/'"},
    {TOKEN_CONCAT, "'&'"},
    {TOKEN_LEFT_ROUND, "'('"},
    {TOKEN_RIGHT_ROUND, "')'"},
    {TOKEN_LEFT_SQUARE, "'['"},
    {TOKEN_RIGHT_SQUARE, "']'"},
    {TOKEN_LEFT_BRACE, "'{'"},
    {TOKEN_RIGHT_BRACE, "'}'"},
    {TOKEN_COMMA, "','"},
    {TOKEN_COLON, "':'"},
    {TOKEN_BANG, "'!'"},
    {TOKEN_QUESTION_MARK, "'?'"},
};

}  // namespace

std::string_view LexName(TokenKind kind) {
    for (const TokenName& name : token_name) {
        if (name.kind == kind) return name.text;
    }
    // Reached by kinds without a row, such as TOKEN_XOR, TOKEN_DOLLAR and TOKEN_PLUS_ASSIGN. Like
    // the table's texts, this is a literal, so the view that is returned stays valid.
    return "this ...";
}

}  // namespace frontend
