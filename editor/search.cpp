#include "editor/search.h"

#include <algorithm>
#include <memory>

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/editing.h"
#include "editor/keys.h"
#include "editor/motion.h"
#include "editor/prompt.h"

namespace editor {
namespace {

constexpr std::string_view SEARCH_PROMPT = "searching for: ";

// A text this long leaves no room for the question about case.
constexpr int LONG_FIND_STRING = 40;

std::string find_string;
std::string replace_string;
bool match_case = true;
bool replacing = false;

History search_history;
History replace_history;

void ask_what_to_find() {
    const std::string answer = ask(SEARCH_PROMPT, "", search_history);
    const bool changed = answer != find_string;
    find_string = answer;
    if (find_string.empty() || !changed) return;
    update_history(search_history, find_string);
    if (alphabetic(find_string) && width_of(find_string) < LONG_FIND_STRING) {
        match_case = contains(ask(join(SEARCH_PROMPT, find_string, "   match case? ")), 'y');
    }
}

void ask_for_replacement() {
    replace_string = ask("replace with: ", "", replace_history);
    update_history(replace_history, replace_string);
}

// Where the cursor stood after text was replaced by nothing. It then stands on what followed the match, which
// the replacement's next step must not pass over, as long as the text and the cursor stay as they were. A new
// search or replacement starts behind the cursor all the same.
struct Place {
    std::weak_ptr<const Buffer> buffer;
    int version = 0;
    int line = 0;
    int column = 0;
};

Place after_empty_replacement;

Place cursor_place() {
    const Window& w = window();
    return {w.buffer, w.buffer->version, w.b_line, w.b_col};
}

bool cursor_follows_empty_replacement() {
    const Window& w = window();
    const Place& then = after_empty_replacement;
    return then.buffer.lock() == w.buffer && then.version == w.buffer->version && then.line == w.b_line &&
           then.column == w.b_col;
}

// A recalled or typed replacement may hold line ends, among them the Enter key's code that ends an answer cut
// short with Ctrl-C; none of them may come into a line. The line keeps its one line end, which a match that
// ends the line takes with it.
std::string text_for_line(std::string_view replacement) {
    std::string text;
    for (const char c : replacement) {
        if (c != '\n' && c != static_cast<char>(CR)) text += c;
    }
    if (find_string.ends_with('\n')) text += '\n';
    return text;
}

// The cursor ends on the last character put in, so that the next search starts behind it.
void replace() {
    const Window& w = window();
    set_modified();
    const std::string text = text_for_line(replace_string);
    w.cursor_line().replace(w.b_col - 1, find_string.size(), text);
    move_right(width_of(text) - 1);
    DisplayLine(w.b_line, w.s_line, false);
    if (text.empty()) after_empty_replacement = cursor_place();
}

bool find_in_rest_of_line() {
    const Window& w = window();
    const std::string_view line = w.cursor_line();
    const int first = cursor_follows_empty_replacement() ? w.b_col : w.b_col + 1;
    const auto passed = std::min(static_cast<std::size_t>(first - 1), line.size());
    const int found = case_match(find_string, line.substr(passed), match_case);
    if (found == 0) return false;
    move_right(static_cast<int>(passed) + found - w.b_col);
    return true;
}

bool find_in_later_lines() {
    const Window& w = window();
    for (int n = w.b_line + 1; n <= w.length(); ++n) {
        const int column = case_match(find_string, w.line(n), match_case);
        if (column == 0) continue;
        goto_line(n, 1);
        move_right(column - 1);
        set_top_line(join(SEARCH_PROMPT, find_string));
        return true;
    }
    return false;
}

void report_not_found() {
    const std::string_view case_note = match_case ? "  (case must match)" : "  (any case)";
    set_top_line(join('"', find_string, "\" not found", alphabetic(find_string) ? case_note : ""));
}

bool search(bool continuing) {
    if (window().empty()) {
        set_top_line("buffer empty");
        return false;
    }
    if (continuing) {
        set_top_line(join(SEARCH_PROMPT, find_string));
    } else {
        after_empty_replacement = {};
        ask_what_to_find();
        if (replacing && !find_string.empty()) ask_for_replacement();
    }
    if (find_string.empty()) return false;

    if (!find_in_rest_of_line() && !find_in_later_lines()) {
        report_not_found();
        return false;
    }
    if (replacing) replace();
    return true;
}

}  // namespace

void find_command() {
    replacing = false;
    searching = search(false);
}

void replace_command() {
    replacing = true;
    searching = search(false);
}

void search_again() { search(true); }

}  // namespace editor
