#include "editor/search.h"

#include <algorithm>

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/editing.h"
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

// The cursor ends on the last character put in, so that the next search starts behind it. An answer ended
// by Ctrl-C ends in a newline, and the line keeps its one newline: a match that ends the line gets one back
// if the replacement has none, and a replacement inside the line puts none in.
void replace() {
    const Window& w = window();
    set_modified();
    std::string text = replace_string;
    if (find_string.ends_with('\n') != text.ends_with('\n')) {
        if (text.ends_with('\n')) {
            text.pop_back();
        } else {
            text += '\n';
        }
    }
    w.cursor_line().replace(w.b_col - 1, find_string.size(), text);
    move_right(width_of(text) - 1);
    DisplayLine(w.b_line, w.s_line, false);
}

bool find_in_rest_of_line() {
    const std::string_view line = window().cursor_line();
    const auto rest = std::min(static_cast<std::size_t>(window().b_col), line.size());
    const int distance = case_match(find_string, line.substr(rest), match_case);
    move_right(distance);
    return distance != 0;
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
