// Operations on one piece of text. Columns and positions count from 1, and position 0 means "nowhere". A
// "line" is a text that ends in a newline.
#pragma once

#include <string>
#include <string_view>

namespace editor {

constexpr int FILE_TAB_WIDTH = 8;
constexpr int PROGRAM_INDENT_WIDTH = 4;

inline int width_of(std::string_view text) { return static_cast<int>(text.size()); }
inline bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The texts, one after the other.
template <typename... Texts>
std::string join(const Texts&... texts) {
    std::string result;
    ((result += texts), ...);
    return result;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_white(char c) { return c == ' ' || c == '\t'; }

// A character of a word.
constexpr bool plain_text(char c) { return is_digit(c) || is_letter(c) || c == '_'; }

// The first tab stop after a column.
constexpr int tab(int width, int column) { return ((column - 1) / width + 1) * width + 1; }

std::string expand_tabs(int width, std::string_view text);

// Turns only the leading blanks into tabs.
std::string indent_tabs(int width, std::string_view line);

// The line that looks at the new tab width as this one does at the old.
std::string convert_tabs(int old_width, int new_width, std::string_view line);

std::string_view leading_white(std::string_view line);
std::string_view delete_trailing_white(std::string_view text);

// The value of the leading digits. 0 when there are none, or when it is no Qelm integer.
int numeric(std::string_view text);

bool alphabetic(std::string_view text);  // it holds a letter

// The position of the first `wanted` in the text.
int case_match(std::string_view wanted, std::string_view text, bool match_case);

// Where a step by one word leads from a position. Neither leaves the line.
int word_after(std::string_view line, int position);
int word_before(std::string_view line, int position);

}  // namespace editor
