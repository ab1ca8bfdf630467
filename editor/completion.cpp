/*
 * Handles a blank or Enter typed in the text. try_auto_complete takes the line's indentation and
 * the word after it, inserts the matching text from EXPANSIONS if there is one, and for Enter then
 * starts a new line with the same indentation. Outside Qelm sources the word is left empty, which
 * matches no expansion.
 */
#include "editor/completion.h"

#include <algorithm>

#include "editor/buffer.h"
#include "editor/editing.h"
#include "editor/motion.h"
#include "runtime/process.h"
#include "stdlib/graphics.h"

namespace editor {
namespace {

constexpr char LEAD = '@';  // in an expansion, the indentation of the keyword's line

struct Expansion {
    std::string_view expand_word;
    std::string_view expand_text;
};

constexpr Expansion EXPANSIONS[] = {
    {"if", " then\n@\t\n@end if"},
    {"for", "=  to  by  do\n@\t\n@end for"},
    {"while", " do\n@\t\n@end while"},
    {"elsif", " then\n@\t"},
    {"procedure", "()\n@\t\n@end procedure"},
    {"type", "()\n@\n@\treturn\nend type"},
    {"function", "()\n@\n@\treturn\nend function"},
};

// Counting the blank, so "if" is completed by a blank but not by Enter.
constexpr int MIN_TYPED = 3;

constexpr int BEEP_PITCH = 1000;
constexpr double BEEP_SECONDS = 0.07;

void delay(double seconds) {
    const double end = runtime::current_time() + seconds;
    while (runtime::current_time() < end) {
    }
}

// What the line holds between its indentation and the key, provided that only white follows the cursor.
std::string typed_word(char key, int lead_length) {
    const std::string_view line = window().cursor_line();
    const int before_cursor = window().b_col - 1;
    // For "\tif " with the cursor behind the blank, before_cursor is 4 and lead_length 1, so typed
    // is 3; dropping the blank leaves "if". Enter right after "if" gives 2, which is too short.
    const int typed = before_cursor - lead_length;
    const std::size_t after = line.find_first_not_of(" \t", static_cast<std::size_t>(before_cursor));
    if (typed < MIN_TYPED || (after != std::string_view::npos && line[after] != '\n')) return "";
    return std::string(line.substr(lead_length, key == ' ' ? typed - 1 : typed));
}

void expand(std::string_view word, std::string_view lead) {
    const auto* found = std::ranges::find(EXPANSIONS, word, &Expansion::expand_word);
    if (found == std::end(EXPANSIONS)) return;
    std::string text;
    // With a lead of one tab, "\n@end if" becomes "\n\tend if", in line with its keyword.
    for (const char& c : found->expand_text) text += c == LEAD ? lead : std::string_view(&c, 1);
    stdlib::sound(BEEP_PITCH);
    insert_string(text);
    // A busy wait that holds up the editor while the tone sounds.
    delay(BEEP_SECONDS);
    stdlib::sound(0);
}

void new_line_indented_by(std::string_view lead) {
    // The lead goes in at the cursor and the newline then before it, so the text behind the cursor
    // moves down already indented: "\tab|cd" becomes "\tab" and "\tcd".
    window().cursor_line().insert(window().b_col - 1, lead);
    insert('\n');
    skip_white();
}

}  // namespace

void try_auto_complete(char key) {
    // Inserted first, because typed_word counts the blank as typed.
    if (key == ' ') insert(' ');
    const std::string lead(leading_white(window().cursor_line()));
    const std::string word = window().dot_q ? typed_word(key, width_of(lead)) : "";
    expand(word, lead);
    if (key == ' ') return;
    // With the cursor inside the indentation, what follows it still carries white space; adding
    // the lead would indent the text further.
    if (window().b_col <= width_of(lead)) {
        insert('\n');
    } else {
        // "else" has no expansion, but its body is indented one tab deeper.
        new_line_indented_by(word == "else" ? lead + '\t' : lead);
    }
}

}  // namespace editor
