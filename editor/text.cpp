/*
 * Converts tabs, trims blanks, reads numbers, and finds text and words within a line. The tab
 * functions build new strings, convert_tabs by expanding at the old width and indenting at the
 * new. The two trimming functions return views into their argument, which must outlive them.
 */
#include "editor/text.h"

#include <algorithm>
#include <charconv>

#include "runtime/object.h"
#include "stdlib/wildcard.h"

namespace editor {

std::string expand_tabs(int width, std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; (at = text.find('\t')) != std::string_view::npos; text.remove_prefix(at + 1)) {
        result += text.substr(0, at);
        // Fills up to the next stop. At width 4, "ab" before a tab has its next column at 3 and
        // the stop at 5, so it is padded to 4 characters.
        result.resize(tab(width, width_of(result) + 1) - 1, ' ');
    }
    result += text;
    return result;
}

std::string indent_tabs(int width, std::string_view line) {
    // The line must hold something other than spaces; its newline is enough. Ten leading spaces at
    // width 4 become two tabs and two spaces.
    const std::size_t tabs = line.find_first_not_of(' ') / width;
    return std::string(tabs, '\t').append(line.substr(tabs * width));
}

std::string convert_tabs(int old_width, int new_width, std::string_view line) {
    // Equal widths keep inner tabs; otherwise those become spaces.
    if (old_width == new_width) return std::string(line);
    return indent_tabs(new_width, expand_tabs(old_width, line));
}

std::string_view leading_white(std::string_view line) {
    return line.substr(0, line.find_first_not_of(" \t"));
}

std::string_view delete_trailing_white(std::string_view text) {
    const std::size_t last = text.find_last_not_of("\n\r\t ");
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

int numeric(std::string_view text) {
    unsigned value = 0;
    // On overflow or without digits, from_chars leaves the value at 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value <= runtime::MAXINT ? static_cast<int>(value) : 0;
}

bool alphabetic(std::string_view text) { return std::ranges::any_of(text, is_letter); }

int case_match(std::string_view wanted, std::string_view text, bool match_case) {
    const std::size_t at = match_case ? text.find(wanted) : stdlib::lower(text).find(stdlib::lower(wanted));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

namespace {

// Past its end, a line counts as white: the last line of a text may end without a newline.
bool plain_at(std::string_view line, int position) {
    return position >= 1 && position <= width_of(line) && plain_text(line[position - 1]);
}

}  // namespace

int word_after(std::string_view line, int position) {
    while (plain_at(line, position)) ++position;
    while (position < width_of(line) && !plain_at(line, position)) ++position;
    // In "ab  cd\n", position 1 leads to 5, and 5 to 7, the newline.
    return position;
}

int word_before(std::string_view line, int position) {
    while (position > 1 && !plain_at(line, position - 1)) --position;
    while (position > 1 && plain_at(line, position - 1)) --position;
    return position;
}

}  // namespace editor
