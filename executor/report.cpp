/*
 * Writes the report of a fatal error and ends the process. RTFatal opens the report file, lets
 * show_calls walk call_stack from the failing level outwards, adds the file-level variables,
 * closes the file and only then runs the crash routines. Messages and levels go through both_puts,
 * values to the file alone. The walk pops call_stack as it goes, so the interrupted code cannot be
 * resumed afterwards.
 */
#include "executor/report.h"

#include <algorithm>
#include <cstdio>

#include "executor/callbacks.h"
#include "executor/calls.h"
#include "executor/handovers.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/screen.h"
#include "stdlib/misc.h"

namespace executor {

std::string err_file_name = "qx.err";
std::optional<std::string> crash_msg;

namespace {

using namespace frontend;

// Not one of the program's files, which may all be in use.
std::FILE* err_file = nullptr;

void open_err_file() {
    err_file = long_fopen(err_file_name, "w");
    if (err_file == nullptr) {
        report_output("Can't open " + err_file_name + "\n");
        runtime::Cleanup(1);
    }
}

// The length is passed on because a string_view need not end in a zero byte. err_file must be open
// already.
void file_puts(std::string_view text) { std::fwrite(text.data(), 1, text.size(), err_file); }

void both_puts(std::string_view text) {
    if (!crash_msg) report_output(text);
    file_puts(text);
}

const SourceLine& find_line(const Routine& routine, int position) {
    int line = 1;
    for (int i = 1; i <= routine.line_table.length(); ++i) {
        const int start = routine.line_table[i];
        if (start >= position || start == END_OF_LINES) break;
        if (start != LINE_WITHOUT_CODE) line = i;
    }
    return slist[routine.first_line + line - 1];
}

std::string describe_level(const LinkedRoutine& routine, Pc pc) {
    const symtab_entry& entry = routine.entry();
    const SourceLine& line = find_line(*entry.routine, routine.position_of(pc));
    std::string text = file_name[line.file] + ":" + std::to_string(line.line) + " ";
    if (routine.symbol != TopLevelSub) {
        text += routine.is_procedure()      ? "in procedure "
                : entry.token == TOKEN_TYPE ? "in type "
                                            : "in function ";
        text += std::string(entry.name) + "()";
    }
    return text + "\n";
}

std::string describe_call_back() {
    if (crash_routines_started) return "^^^ called to handle run-time crash\n";
    return std::string("^^^ call-back from ") + (platform::QWINDOWS ? "Windows\n" : "external program\n");
}

void show_message(std::string_view message) {
    // both_puts writes only to the file while crash_msg is set, so the substitute is shown here,
    // once, for the innermost level.
    if (crash_msg) {
        ClearScreen();
        report_output(*crash_msg);
    }
    both_puts(std::string(message) + "\n");
}

void show_var(const Slot& variable) {
    constexpr int MOST_LINES = 500;
    const std::string label = "    " + std::string(SymTab[variable.symbol].name) + " = ";
    file_puts(label);
    if (is_unassigned(variable.value)) {
        file_puts("<no value>");
    } else {
        stdlib::PrettyOptions options;
        options.start_col = static_cast<int>(label.size());
        options.line_max = MOST_LINES;
        stdlib::pretty_print(err_file, variable.value, options);
    }
    file_puts("\n");
}

// Unwinds the calls as it shows them, so that each level has its own values when its turn comes.
void show_calls(Pc pc, std::string_view message) {
    report_output("\n");
    for (bool innermost = true;; innermost = false) {
        LinkedRoutine& routine = *call_stack.back().routine;
        const bool is_call_back = routine.symbol == call_back_routine;
        // rebuild() may have moved a variable's value into a result under way, so this comes
        // before show_var reads the privates.
        give_back(pc);
        both_puts(is_call_back ? describe_call_back()
                               : (innermost ? "" : "... called from ") + describe_level(routine, pc));
        if (innermost) show_message(message);

        // An error in a crash routine stops here, as the levels further out belong to the error
        // that started the crash routines.
        if (is_call_back && crash_routines_started) return;
        if (call_stack.size() == 1) return both_puts("\n");
        if (!is_call_back) {
            std::ranges::for_each(routine.privates(), show_var);
            unwind(routine, call_stack.back().return_pc);
        }
        file_puts("\n");
        const Pc return_pc = call_stack.pop(1)->return_pc;
        // Execution would resume just after the call, so one word back lies within the call and
        // finds the calling line. A null address is passed on as it is.
        pc = return_pc != nullptr ? return_pc - 1 : nullptr;
    }
}

void show_file_level_variables() {
    file_puts("\n\nGlobal & Local Variables\n");
    int file = 0;
    for (symtab_index s = SymTab[TopLevelSub].next; s != 0; s = SymTab[s].next) {
        const symtab_entry& entry = SymTab[s];
        if (entry.token != TOKEN_VARIABLE || entry.mode != MODE_NORMAL) continue;
        if (entry.scope < SCOPE_LOOP_TOPLEVEL || entry.scope > SCOPE_GLOBAL) continue;
        // exchange returns the previous file, so a heading appears only where the file changes:
        // for variables of files 1, 1 and 2, before the first and the third.
        if (std::exchange(file, entry.file) != entry.file) file_puts("\n " + file_name[file] + ":\n");
        show_var(val(s));
    }
    file_puts("\n");
}

void trace_back(Pc pc, std::string_view message) {
    show_calls(pc, message);
    report_output("--> see " + err_file_name + "\n");
    show_file_level_variables();
    std::fclose(err_file);
}

[[noreturn]] void quit_after_error() {
    if (platform::QWINDOWS) {
        runtime::screen_output(nullptr, "\nPress Enter...\n");  // also when standard error is closed
        wait_for_one_key();
    }
    runtime::Cleanup(1);
}

}  // namespace

void RTFatal(Pc at, std::string_view message) {
    open_err_file();
    // The report file and the status follow, whatever becomes of standard error.
    platform::let_dead_pipes_fail(true);
    trace_back(at, message);
    platform::let_dead_pipes_fail(false);
    call_crash_routines();
    quit_after_error();
}

void RTFatalType(Pc variable) {
    constexpr std::size_t NAME_AND_VALUE_WIDTH = 70;
    const std::string name(SymTab[variable->slot().symbol].name);
    // The min keeps the unsigned subtraction from wrapping: a name of 80 characters leaves a limit
    // of 0.
    const std::size_t limit = NAME_AND_VALUE_WIDTH - std::min(name.size(), NAME_AND_VALUE_WIDTH);
    std::string text = stdlib::sprint(variable->value(), limit);
    if (text.size() > limit) {
        text.resize(limit);
        // Cuts back to the end of an element, so that no half number is shown: with a limit of 8,
        // {10,20,30} is first cut to {10,20,3 and then to {10,20, before the dots. Without a comma
        // or closing brace, npos + 1 is 0 and only the dots remain.
        text = text.substr(0, text.find_last_of(",}") + 1) + " ...";
    }
    RTFatal(variable, "type_check error\n" + name + " is " + text);
}

void RTInternal(std::string_view message) {
    report_output("\n" + std::string(message) + "\n");
    runtime::RTFatal("divide by 0");
}

}  // namespace executor
