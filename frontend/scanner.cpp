/*
 * Turns the characters of the current line into tokens, one for each call of Scanner. A table maps
 * the next byte to a class, and the class picks the reader: names go through keyfind, numbers and
 * quoted text become literal symbols, and a sign is a token by itself or together with a following
 * '='. StringToken reads a raw word from the same position instead, so it must be called while no
 * token is held in the parser's lookahead, or the word would already be consumed.
 */
#include "frontend/scanner.h"

#include <array>
#include <climits>

#include "frontend/error.h"
#include "frontend/includes.h"
#include "frontend/keylist.h"
#include "frontend/literals.h"
#include "frontend/numbers.h"
#include "frontend/source.h"
#include "frontend/symtab.h"

namespace frontend {
namespace {

// A character's class is one of these or, for a sign, the kind of the token that it makes on its own.
enum CharClass {
    // These values share one table and one switch with the token kinds, so each must differ from
    // any kind that is stored there.
    LEX_LETTER = -2,
    LEX_DOT = -3,
    LEX_DOUBLE_QUOTE = -4,
    LEX_SINGLE_QUOTE = -5,
    LEX_NEWLINE = -6,
    LEX_DIGIT = -7,
    LEX_BUILTIN_BYTE = -9,
    LEX_KEYWORD_BYTE = -10,
    LEX_NUMBER_SIGN = -11,
};

constexpr std::pair<char, int> single_characters[] = {
    {'\n', LEX_NEWLINE},
    {'.', LEX_DOT},
    {'"', LEX_DOUBLE_QUOTE},
    {'\'', LEX_SINGLE_QUOTE},
    {'#', LEX_NUMBER_SIGN},
    {':', TOKEN_COLON},
    {'$', TOKEN_DOLLAR},
    {'!', TOKEN_BANG},
    {'<', TOKEN_LESS},
    {'=', TOKEN_EQUALS},
    {'>', TOKEN_GREATER},
    {'-', TOKEN_MINUS},
    {'+', TOKEN_PLUS},
    {'*', TOKEN_MULTIPLY},
    {'/', TOKEN_DIVIDE},
    {'&', TOKEN_CONCAT},
    {'{', TOKEN_LEFT_BRACE},
    {'}', TOKEN_RIGHT_BRACE},
    {'(', TOKEN_LEFT_ROUND},
    {')', TOKEN_RIGHT_ROUND},
    {'[', TOKEN_LEFT_SQUARE},
    {']', TOKEN_RIGHT_SQUARE},
    {',', TOKEN_COMMA},
    {'?', TOKEN_QUESTION_MARK},
    {END_OF_FILE_CHAR, TOKEN_END_OF_FILE},
};

constexpr auto char_class = [] {
    std::array<std::int16_t, UCHAR_MAX + 1> classes{};
    classes.fill(TOKEN_ILLEGAL);
    // The bound keeps c from having to pass the top of a signed char. Character 127 stays illegal
    // unless a later step covers it.
    for (char c = 0; c < SCHAR_MAX; ++c) {
        if (is_letter(c)) classes[c] = LEX_LETTER;
        if (is_digit(c)) classes[c] = LEX_DIGIT;
    }
    std::fill_n(&classes[FIRST_KEYWORD_BYTE], KEYWORD_BYTES, LEX_KEYWORD_BYTE);
    std::fill_n(&classes[FIRST_BUILTIN_BYTE], BUILTIN_BYTES, LEX_BUILTIN_BYTE);
    // This step comes last, so a listed character keeps its own class even if an earlier step gave
    // it another.
    for (const auto& [c, its_class] : single_characters) classes[c] = static_cast<std::int16_t>(its_class);
    return classes;
}();

constexpr TokenKind qualified(TokenKind kind) {
    switch (kind) {
    case TOKEN_FUNCTION: return TOKEN_QUALIFIED_FUNCTION;
    case TOKEN_PROCEDURE: return TOKEN_QUALIFIED_PROCEDURE;
    case TOKEN_TYPE: return TOKEN_QUALIFIED_TYPE;
    default: return TOKEN_QUALIFIED_VARIABLE;
    }
}

// name: identifier | namespace ':' identifier
Token scan_name() {
    const Token first = keyfind(read_name());
    if (first.kind != TOKEN_NAMESPACE) return first;
    skip_blanks();
    // A namespace's name with no colon after it is returned as its own token, and the caller
    // decides whether it fits. Blanks may stand on both sides of the colon.
    if (!accept_char(':')) return first;
    skip_blanks();
    const std::string_view name = read_name();
    if (name.empty()) CompileErr("an identifier is expected here");
    const Token global = keyfind(name, SymTab[first.symbol].value);
    return {qualified(global.kind), global.symbol};
}

// What a character between quotes stands for.
char unquote(char c) {
    if (c == '\t') CompileErr("tab character found in string - use \\t instead");
    // A backslash takes the next character with it, so the quote in \" never reaches the loop of
    // scan_string and cannot end the string.
    return c == '\\' ? EscapeChar() : c;
}

Token scan_string() {
    static std::string text;  // keeps its room from one string to the next
    text.clear();
    for (char c = getch(); c != '"'; c = getch()) {
        if (ends_line(c)) CompileErr("end of line reached with no closing \"");
        text += unquote(c);
    }
    return {TOKEN_STRING, NewStringSym(text)};
}

Token scan_character() {
    constexpr const char* unclosed = "character constant is missing a closing '";
    const char written = getch();
    if (written == '\'') CompileErr("single-quote character is empty");
    if (written == '\n') CompileErr(unclosed);
    // 'A' gives the number 65. The cast keeps the code within 0 to 255 even where char is signed.
    const auto code = static_cast<unsigned char>(unquote(written));
    if (getch() != '\'') CompileErr(unclosed);
    return {TOKEN_NUMBER, NewIntSym(code)};
}

// After '#': whether this is the line that tells a shell how to run the file.
bool is_interpreter_line() {
    if (!accept_char('!')) return false;
    if (line_number != 1) CompileErr("#! may only be on the first line of a program");
    return true;
}

Token sign_or_with_equals(TokenKind alone, TokenKind with_equals) {
    // The longer sign wins: "<=" is one token, while "< =" is two, because no blanks are skipped
    // here.
    return {accept_char('=') ? with_equals : alone};
}

}  // namespace

Token Scanner() {
    for (;;) {
        skip_blanks();
        // Without the cast, a byte above 127 could become a negative index into the table.
        const auto byte = static_cast<unsigned char>(getch());
        switch (const int its_class = char_class[byte]) {
        // A break leaves the switch but not the loop, so next_line() drops the rest of the line. A
        // comment and an interpreter line end the same way.
        case LEX_NEWLINE: break;
        case LEX_LETTER: ungetch(); return scan_name();
        case LEX_DOT:
            // For ".5" this fails, and the case below gives the point back so that scan_decimal
            // reads the whole numeral.
            if (accept_char('.')) return {TOKEN_SLICE};
            [[fallthrough]];
        case LEX_DIGIT: ungetch(); return {TOKEN_NUMBER, scan_decimal()};
        case LEX_NUMBER_SIGN:
            if (is_interpreter_line()) break;
            return {TOKEN_NUMBER, scan_hexadecimal()};
        case LEX_DOUBLE_QUOTE: return scan_string();
        case LEX_SINGLE_QUOTE: return scan_character();
        case LEX_KEYWORD_BYTE: return {compact_key(byte)->token};
        // The lookup goes by name, so the byte yields the same token as the name written out
        // would.
        case LEX_BUILTIN_BYTE: return keyfind(compact_key(byte)->name);
        case TOKEN_MINUS:
            if (accept_char('-')) break;
            return sign_or_with_equals(TOKEN_MINUS, TOKEN_MINUS_ASSIGN);
        case TOKEN_PLUS: return sign_or_with_equals(TOKEN_PLUS, TOKEN_PLUS_ASSIGN);
        case TOKEN_MULTIPLY: return sign_or_with_equals(TOKEN_MULTIPLY, TOKEN_MULTIPLY_ASSIGN);
        case TOKEN_DIVIDE: return sign_or_with_equals(TOKEN_DIVIDE, TOKEN_DIVIDE_ASSIGN);
        case TOKEN_CONCAT: return sign_or_with_equals(TOKEN_CONCAT, TOKEN_CONCAT_ASSIGN);
        case TOKEN_LESS: return sign_or_with_equals(TOKEN_LESS, TOKEN_LESSEQ);
        case TOKEN_GREATER: return sign_or_with_equals(TOKEN_GREATER, TOKEN_GREATEREQ);
        case TOKEN_BANG: return sign_or_with_equals(TOKEN_BANG, TOKEN_NOTEQ);
        // Here the class is already the token kind. A byte that has no other class comes out as
        // TOKEN_ILLEGAL, and the error is left to the parser.
        default: return {static_cast<TokenKind>(its_class)};
        }
        next_line();
    }
}

std::string_view StringToken() {
    skip_blanks();
    const std::string_view word = read_while([](char c) { return is_in_word(c) && c != END_OF_FILE_CHAR; });
    const std::size_t comment = word.find("--");
    // In "trace--note more" the word read is "trace--note" and a blank follows. Jumping to the
    // last character of the line keeps "more" from being scanned as a command.
    if (comment != std::string_view::npos && is_blank(*bp)) bp = &ThisLine.back();
    // With no comment found, npos keeps the whole word. A word that begins with "--" comes back
    // empty.
    return word.substr(0, comment);
}

char EscapeChar() {
    // The caller has already read the backslash. A line that ends right after it lands in the
    // default case and is reported as an unknown escape.
    switch (const char c = getch()) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '\\':
    case '"':
    case '\'': return c;
    default: CompileErr("unknown escape character");
    }
}

}  // namespace frontend
