// The source text, by lines and by characters. A file is read whole and kept, so a name or a traced line
// is a view into it and nothing is copied. Every line ends in a line feed, past which no reader goes, and
// after a file's last line comes one that holds only END_OF_FILE_CHAR.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "frontend/error.h"

namespace frontend {

constexpr char END_OF_FILE_CHAR = 26;
constexpr int MAIN_FILE = 1;

extern std::span<char> src_file;  // the lines of the current file that are still to come
extern int current_file_no;
extern int line_number;   // within the current file
extern int gline_number;  // over all files: the line's position in slist

extern std::string_view ThisLine;
extern const char* bp;  // the next character of ThisLine

// False for a directory, which can be opened but not read.
bool is_readable(std::FILE* stream);

// The rest of the stream as a src_file.
std::span<char> load_source(std::FILE* stream);

void read_line();

inline char getch() {
    const char c = *bp++;
    if (c == '\0') CompileErr("illegal character (ASCII 0)");
    return c;
}

inline void ungetch() { --bp; }

inline char peek_char() {
    const char c = getch();
    ungetch();
    return c;
}

// Reads the next character only if it is this one.
inline bool accept_char(char wanted) {
    if (getch() == wanted) return true;
    ungetch();
    return false;
}

// Reads the longest run of characters that pass the test, which a line feed must fail.
template <typename Test>
std::string_view read_while(Test test) {
    const char* const start = bp;
    while (test(getch())) continue;
    ungetch();
    return {start, bp};
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool ends_line(char c) { return c == '\n' || c == END_OF_FILE_CHAR; }

inline void skip_blanks() {
    read_while([](char c) { return is_blank(c); });
}

inline std::string_view read_name() {
    return read_while([](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

}  // namespace frontend
