// The parser's view of the scanner: the next token, which it may look at before it takes it. Nothing is
// scanned sooner than it is needed, because scanning resolves names and moves the place of an error.
#pragma once

#include <optional>

#include "frontend/error.h"
#include "frontend/scanner.h"

namespace frontend {

inline std::optional<Token> backed_up_tok;

inline void putback(Token token) { backed_up_tok = token; }

inline Token peek_token() {
    if (!backed_up_tok) putback(Scanner());
    return *backed_up_tok;
}

inline Token next_token() {
    const Token token = peek_token();
    backed_up_tok.reset();
    return token;
}

// Takes the next token only if it is of this kind.
inline bool accept(TokenKind kind) {
    if (peek_token().kind != kind) return false;
    backed_up_tok.reset();
    return true;
}

inline void tok_match(TokenKind kind) {
    if (accept(kind)) return;
    CompileErr(
        {"Syntax error - expected to see possibly ", LexName(kind), ", not ", LexName(peek_token().kind)});
}

}  // namespace frontend
