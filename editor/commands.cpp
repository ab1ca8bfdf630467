/*
 * Runs the commands behind Esc. get_escape shows the menu, reads an answer and dispatches on its
 * first character: a letter picks an entry of MENU, a digit starts a line number, and the rest
 * shows the status. The actions work on the current window, and those that would discard its text
 * ask first. Files are opened through ed, which also records the name in the history that the
 * "new" prompt offers.
 */
#include "editor/commands.h"

#include <algorithm>
#include <cstdlib>

#include "editor/buffer.h"
#include "editor/colors.h"
#include "editor/display.h"
#include "editor/editing.h"
#include "editor/keys.h"
#include "editor/motion.h"
#include "editor/prompt.h"
#include "editor/saving.h"
#include "editor/search.h"
#include "editor/shell.h"
#include "editor/windows.h"
#include "stdlib/graphics.h"
#include "stdlib/wildcard.h"

namespace editor {
namespace {

constexpr int REFUSAL_PITCH = 500;

History file_history;

// Text is at stake only in the last window on a buffer; while another one shows it, closing this
// one loses nothing.
bool would_lose_text() { return window().buffer->modified && last_use(); }

void status_command() {
    const Window& w = window();
    if (w.empty()) {
        set_top_line("empty buffer");
        return;
    }
    using std::to_string;
    // The line's newline is counted by width_of, hence the - 1: "abc\n" has 3 columns.
    const int columns = width_of(expand_tabs(w.edit_tab_width, w.cursor_line())) - 1;
    set_top_line(join(w.file_name, " line ", to_string(w.b_line), " of ", to_string(w.length()), ", column ",
                      to_string(w.s_col), " of ", to_string(columns), ", ",
                      w.buffer->modified ? "modified" : "not modified"));
}

bool buffer_line(int n) { return n == 1 || (n >= 1 && n <= window().length()); }

void jump_command(int line) {
    goto_line(line, 1);
    if (!buffer_line(line)) set_top_line("lines are 1.." + std::to_string(window().length()));
}

void clone_command() { clone_window(); }

void quit_command() {
    if (!would_lose_text() || confirm("quit without saving changes? ")) delete_window();
}

void save_command() { save_file(window().file_name); }

void write_command() {
    // The window stays open if the save fails, since it may hold the only copy of the changes.
    if (save_file(window().file_name)) delete_window();
}

// True once the changes are saved, or the user has given them up.
bool settle_changes() {
    const std::string& name = window().file_name;
    for (;;) {
        // Asked again until the answer holds a y or an n, so an empty answer settles nothing. A
        // failed save returns false, and new_command then leaves the buffer in place.
        const std::string answer = ask(with_name("save changes to ", name, "? "), "yn");
        if (contains(answer, 'y')) return save_file(name);
        if (contains(answer, 'n')) return true;
    }
}

void new_command() {
    if (would_lose_text() && !settle_changes()) return;
    const std::string answer = ask("new file name: ", "", file_history);
    if (!delete_trailing_white(answer).empty()) ed(stored_name(answer));
}

void new_screen_length() {
    const int wanted = numeric(ask("How many lines on screen? (25, 28, 43, 50) "));
    if (wanted == 0) return;
    // Raised if need be, so that each open window can keep MIN_WINDOW_LINES.
    stdlib::text_rows(std::max(wanted, window_count() * MIN_WINDOW_LINES));
    measure_screen();
    // Compared with what the screen became, not with what was requested: asking for 30 and getting
    // 28 is a refusal, and so is a number that had to be raised. The tone lasts while the windows
    // are rearranged.
    const bool refused = screen_length != wanted;
    if (refused) stdlib::sound(REFUSAL_PITCH);
    arrange_windows(window_number);
    if (refused) stdlib::sound(0);
}

std::string_view choose_document() {
    const std::string answer = ask("ed.doc, refman.doc, or library.doc? (e, r or l): ", "erl");
    for (const std::string_view document : {"ed.doc", "refman.doc", "library.doc"}) {
        // The three names begin with different letters, so the first character of the answer is
        // enough. Other answers, and an empty one, choose no document.
        if (answer.starts_with(document.front())) return document;
    }
    return "";
}

std::string_view offer_document() {
    const std::string answer = ask("That key does nothing - do you want to view the help text? ", "yn");
    // Only an answer that starts with n or N declines; an empty one opens the help text.
    return stdlib::lower(answer).starts_with('n') ? "" : "ed.doc";
}

// The document gets a window of its own, so the text in the current one is never in question.
void show_help(std::string_view (*which_document)()) {
    const char* qldir = std::getenv("QLDIR");
    if (qldir == nullptr) {
        set_top_line("QLDIR not set. See install.doc");
        return;
    }
    // Asked before the window is cloned, so that declining leaves the windows as they were.
    const std::string_view document = which_document();
    if (document.empty()) return;
    if (!clone_window()) {
        set_top_line("no room for another window - close one to see the help text");
        return;
    }
    ed(stored_name(join(qldir, platform::SLASH, "doc", platform::SLASH, document)));
}

void help_command() { show_help(choose_document); }

struct Command {
    char letter;
    std::string_view word;
    void (*action)();
    bool for_sources_only = false;

    bool available() const { return !for_sources_only || window().dot_q; }
};

constexpr Command MENU[] = {
    {'h', "help ", help_command},       {'c', "clone ", clone_command},     {'q', "quit ", quit_command},
    {'s', "save ", save_command},       {'w', "write ", write_command},     {'n', "new ", new_command},
    {'e', RUN_WORD, run_command, true}, {'d', "dos ", shell_command},       {'f', "find ", find_command},
    {'r', "replace ", replace_command}, {'l', "lines ", new_screen_length}, {'m', "mods ", compare_command},
};

void first_bold(ColoredText& menu, std::string_view word) {
    menu.push_back({TOP_LINE_TEXT_COLOR, std::string(word.substr(0, 1))});
    menu.push_back({TOP_LINE_DIM_COLOR, std::string(word.substr(1))});
}

std::string read_command() {
    ColoredText menu;
    std::string hot_keys;
    for (const Command& command : MENU) {
        if (command.available()) first_bold(menu, command.word);
        // Letters of unavailable commands are included too. get_escape tests availability again,
        // so such a letter ends in the status line instead of running the command.
        hot_keys += command.letter;
    }
    menu.push_back({TOP_LINE_TEXT_COLOR, "ddd CR: "});
    return ask(menu, hot_keys);
}

}  // namespace

void get_escape() {
    // The added blank gives front() something to read when the answer is empty; Enter alone thus
    // shows the status.
    const std::string answer = read_command() + ' ';
    const auto* command = std::ranges::find(MENU, answer.front(), &Command::letter);
    if (command != std::end(MENU) && command->available()) {
        command->action();
    } else if (is_digit(answer.front())) {
        jump_command(numeric(answer));
    } else {
        status_command();
    }
}

void offer_help() { show_help(offer_document); }

std::string stored_name(std::string_view given) {
    const std::string_view name = delete_trailing_white(given);
    return NAMES_IGNORE_CASE ? stdlib::lower(name) : std::string(name);
}

void ed(const std::string& file_name) {
    update_history(file_history, file_name);
    end_kill_run();
    discard_pending_keys();
    open_file(file_name);
}

}  // namespace editor
