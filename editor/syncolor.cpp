/*
 * Cuts a line into lexemes from the left and gathers them into runs of one colour. SyntaxColor
 * drives the loop: first_lexeme looks at the first character, and sometimes the rest, to give a
 * colour and a length, and seg_flush decides whether the text extends the last segment or starts a
 * new one. The only state carried between lexemes is the bracket level and the last segment. Each
 * lexeme takes at least one character, so the loop ends.
 */
#include "editor/syncolor.h"

#include <algorithm>

#include "editor/colors.h"
#include "editor/text.h"

namespace editor {
namespace {

// clang-format off
constexpr std::string_view keywords[] = {
    "if", "end", "then", "procedure", "else", "for", "return", "do", "elsif", "while", "type", "constant",
    "to", "and", "or", "exit", "function", "global", "by", "not", "include", "with", "without", "xor", "qldir",
};

constexpr std::string_view builtins[] = {
    "length", "puts", "integer", "sequence", "position", "object", "append", "prepend", "print", "printf",
    "clear_screen", "floor", "getc", "gets", "get_key", "rand", "repeat", "atom", "compare", "find", "match",
    "time", "command_line", "open", "close", "trace", "getenv", "sqrt", "sin", "cos", "tan", "log", "system",
    "date", "remainder", "power", "machine_func", "machine_proc", "abort", "peek", "poke", "call", "sprintf",
    "arctan", "and_bits", "or_bits", "xor_bits", "not_bits", "pixel", "get_pixel", "mem_copy", "mem_set",
    "c_proc", "c_func", "routine_id", "call_proc", "call_func", "poke4", "peek4s", "peek4u", "profile", "equal",
    "system_exec", "platform", "routine_name", "routine_list", "variable_id", "variable_name", "variable_list",
    "read", "write", "version",
};
// clang-format on

enum CharClass {
    CLASS_DIGIT,
    CLASS_OTHER,
    CLASS_LETTER,
    CLASS_BRACKET,
    CLASS_QUOTE,
    CLASS_DASH,
    CLASS_SPACE
};

CharClass char_class(char c) {
    // Digits are tested first because plain_text accepts them too.
    if (is_digit(c)) return CLASS_DIGIT;
    if (plain_text(c)) return CLASS_LETTER;
    if (contains("()[]{}", c)) return CLASS_BRACKET;
    if (contains("\"'", c)) return CLASS_QUOTE;
    if (contains(" \t\r", c)) return CLASS_SPACE;
    return c == '-' ? CLASS_DASH : CLASS_OTHER;
}

// Blanks have no colour of their own, and join the segment next to them.
constexpr int NO_COLOR = -1;

struct Lexeme {
    int color;
    std::size_t length;
};

Lexeme word(std::string_view text) {
    // The whole run of word characters is compared, digits included, so peek4s is one name and the
    // start of ending is not taken for end.
    const std::string_view name(text.begin(), std::ranges::find_if_not(text, plain_text));
    if (std::ranges::count(keywords, name) != 0) return {KEYWORD_COLOR, name.size()};
    if (std::ranges::count(builtins, name) != 0) return {BUILTIN_TEXT_COLOR, name.size()};
    return {PLAIN_TEXT_COLOR, name.size()};
}

// Without its closing quote, a string takes the rest of the line.
Lexeme quoted(std::string_view text) {
    // The scan starts behind the opening quote, and a backslash skips the character after it. In
    // "a\"b" it visits 1, 2, 4 and 5, which gives length 6. A missing quote or a final backslash
    // can carry it past the end, hence the min.
    std::size_t at = 1;
    while (at < text.size() && text[at] != text.front()) at += text[at] == '\\' ? 2 : 1;
    return {STRING_TEXT_COLOR, std::min(at + 1, text.size())};
}

Lexeme bracket(char c, int& level) {
    // An opening bracket counts itself before the depth is taken and a closing one after, so a
    // pair shares its depth: (()) gives 1, 2, 2, 1. A depth outside the table is drawn as plain
    // text.
    const int depth = contains("([{", c) ? ++level : level--;
    const bool colored = depth >= 1 && depth <= std::ssize(BRACKET_COLOR);
    return {colored ? BRACKET_COLOR[depth - 1] : PLAIN_TEXT_COLOR, 1};
}

Lexeme first_lexeme(std::string_view text, int& bracket_level) {
    switch (char_class(text.front())) {
    case CLASS_SPACE: return {NO_COLOR, 1};
    case CLASS_LETTER: return word(text);
    case CLASS_QUOTE: return quoted(text);
    case CLASS_BRACKET: return bracket(text.front(), bracket_level);
    case CLASS_DASH:
        if (text.starts_with("--")) return {COMMENT_COLOR, text.size()};
        break;
    case CLASS_DIGIT:
    case CLASS_OTHER: break;
    }
    return {PLAIN_TEXT_COLOR, 1};
}

// Makes the last segment one of this colour, closing the present one if it has another.
void seg_flush(ColoredText& segments, int color) {
    // Blanks leave the colour open. In "  if x" the leading blanks wait in the first segment,
    // which then takes the keyword colour; the blank after "if" joins it too, and x starts the
    // second segment.
    if (color == NO_COLOR || color == segments.back().color) return;
    if (segments.back().color != NO_COLOR) segments.emplace_back();
    segments.back().color = color;
}

}  // namespace

ColoredText SyntaxColor(std::string_view line) {
    // Drops the newline. The line must have one, as an empty view has no last character to remove.
    line.remove_suffix(1);
    ColoredText segments = {{NO_COLOR, ""}};
    int bracket_level = 0;
    while (!line.empty()) {
        const Lexeme lexeme = first_lexeme(line, bracket_level);
        seg_flush(segments, lexeme.color);
        segments.back().text += line.substr(0, lexeme.length);
        line.remove_prefix(lexeme.length);
    }
    // Nothing but blanks, or nothing at all, has left the colour open.
    if (segments.back().color == NO_COLOR) segments.back().color = PLAIN_TEXT_COLOR;
    return segments;
}

}  // namespace editor
