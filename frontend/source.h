// The source text, by lines and by characters. A file is read in blocks, and ThisLine is a view into the
// latest. Every line ends in a line feed, past which no reader goes, and after a file's last line comes one
// that holds only END_OF_FILE_CHAR.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "frontend/error.h"

namespace frontend {

constexpr char END_OF_FILE_CHAR = 26;
constexpr int MAIN_FILE = 1;

struct SourceFile {
    std::FILE* stream = nullptr;
    std::vector<char> buffer;
    std::size_t next = 0;  // where the next line begins in the buffer
};

extern SourceFile src_file;
extern int current_file_no;
extern int line_number;   // within the current file
extern int gline_number;  // over all files: the line's position in slist

extern std::string_view ThisLine;
extern const char* bp;  // the next character of ThisLine

// False for a directory, which can be opened but not read.
bool is_readable(std::FILE* stream);

// Makes the stream the src_file.
void start_source(std::FILE* stream);

// Puts the stream's position right after the last line that was read.
void unread_rest();

void read_line();
void keep_line_for_trace();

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

// Reads the longest run of characters that pass the test, which a line feed and a zero must fail.
template <typename Test>
std::string_view read_while(Test test) {
    const char* const start = bp;
    const char* end = start;
    while (test(*end)) ++end;
    bp = end;
    peek_char();  // reports a zero byte
    return {start, end};
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_in_word(char c) { return !is_blank(c) && c != '\n' && c != '\0'; }
constexpr bool ends_line(char c) { return c == '\n' || c == END_OF_FILE_CHAR; }

inline void skip_blanks() {
    read_while([](char c) { return is_blank(c); });
}

inline std::string_view read_name() {
    return read_while([](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

}  // namespace frontend
