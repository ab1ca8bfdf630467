/*
 * Saves what the program needs on disk, builds a command line, lends it the screen and then draws
 * the windows again. The run, compare and shell commands share one route through shell, while
 * deletions go straight to system. After a run, the reported error place moves the cursor. The
 * flag editbuff carries from compare_command to delete_editbuff whether there is a file to remove.
 */
#include "editor/shell.h"

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/keys.h"
#include "editor/motion.h"
#include "editor/prompt.h"
#include "editor/quoting.h"
#include "editor/saving.h"
#include "editor/storage.h"
#include "editor/windows.h"
#include "runtime/allocator.h"
#include "runtime/process.h"
#include "runtime/screen.h"

namespace editor {
namespace {

constexpr char TEMPFILE[] = "editbuff.tmp";

// A longer one would be a fatal error of system_call.
constexpr int LONGEST_COMMAND = 1039;

// How far the cursor follows a caret.
constexpr int MAX_ERROR_SCREENS = 5;

enum SystemMode { RESTORE_SCREEN = 0, WAIT_FOR_KEY = 1, LEAVE_SCREEN = 2 };

History command_history;
bool editbuff = false;  // TEMPFILE is ours to delete

void system(std::string_view command, SystemMode mode) {
    runtime::system_call(runtime::Owned(runtime::NewString(command)), mode);
}

// Runs a command on a cleared screen, and lets the user read its output.
void shell(std::string_view command) {
    if (width_of(command) > LONGEST_COMMAND) {
        set_top_line("command is too long");
        return;
    }
    plain_video();
    runtime::ClearScreen();
    system(command, WAIT_FOR_KEY);
    discard_pending_keys();
    refresh_all_windows();
}

void set_err_pointer(int start_col) {
    const Window& w = window();
    // The reference w shows s_col as it moves. The step budget ends the loop even if the column is
    // never reached: on an 80-column screen, after 400 steps.
    for (int steps = screen_width * MAX_ERROR_SCREENS; steps > 0 && w.s_col < start_col; --steps)
        arrow_right();
}

}  // namespace

void run_command() {
    const Window& w = window();
    // The program is run from the disk, so unsaved changes would be missed. When saving fails,
    // nothing is run.
    if (w.buffer->modified && !save_file(w.file_name)) return;
    // An old report goes first, so that one found after the run comes from that run.
    if (is_regular_file(std::string(REPORT_FILE)))
        system(join(delete_cmd, REPORT_FILE, QUIETLY), RESTORE_SCREEN);
    shell(run_command_line(runtime::Argv.front(), w.file_name));
    const ErrorPlace error = get_err_line();
    // The error may lie in another file, whose line numbers mean nothing in this window.
    if (error.file_name == as_operand(w.file_name)) show_error(error);
}

void compare_command() {
    const std::string& name = window().file_name;
    if (!save_file(TEMPFILE)) return;
    // When the user is editing a file of this very name, it is not marked for deletion.
    editbuff = name != TEMPFILE;
    shell(join(compare_cmd, quote(as_operand(name)), ' ', TEMPFILE, " | more"));
}

void shell_command() {
    const std::string command = ask(SHELL_PROMPT, "", command_history);
    if (delete_trailing_white(command).empty()) {
        goto_line(REDRAW, window().b_col);
        return;
    }
    shell(command);
    update_history(command_history, command);
}

void show_error(const ErrorPlace& error) {
    goto_line(error.start_line, 1);
    if (!window().empty()) set_err_pointer(error.start_col);
    if (!error.error_message.empty()) set_top_line(error.error_message);
}

void delete_editbuff() {
    if (editbuff) system(join(delete_cmd, TEMPFILE), LEAVE_SCREEN);
}

}  // namespace editor
