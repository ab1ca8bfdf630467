#include "runtime/fatal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/convert.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/routine_table.h"
#include "runtime/screen.h"

namespace runtime {

bool gameover = false;

namespace {

constexpr std::string_view HEADING = "Fatal run-time error:\n";

// One error in the program, one in a crash routine and one on the way out. Any more are going in circles.
constexpr int MAX_FATAL_ERRORS = 3;

std::string TempErrName = "qx.err";
std::optional<std::string> crash_msg;
std::vector<int> crash_list;
bool crash_routines_started = false;
int fatal_errors = 0;

void show_error(std::string_view message) {
    if (crash_msg && !crash_routines_started) {
        report_output(crash_msg->c_str());
        return;
    }
    for (const std::string_view text :
         std::initializer_list<std::string_view>{"\n", HEADING, message, "\n\n"}) {
        report_output(text);
    }
}

// Uses no stream, because opening one takes memory, and the error may be that there is none.
void write_report_file(std::string_view message) {
    constexpr int READ_AND_WRITE_FOR_ALL = 0666;
    const int file = open(TempErrName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, READ_AND_WRITE_FOR_ALL);
    if (file < 0) return;
    for (const std::string_view text : std::initializer_list<std::string_view>{HEADING, message, "\n"}) {
        if (write(file, text.data(), text.size()) < 0) break;
    }
    close(file);
}

// The latest comes first, and any answer but 0 stops the rest.
void call_crash_routines() {
    if (crash_routines_started || gameover) return;
    crash_routines_started = true;
    TempErrName = "qx_crash.err";
    for (const int id : std::vector(crash_list.rbegin(), crash_list.rend())) {
        const std::vector<object> zeros(rt00[id].num_args);
        const Owned answer(call_routine(id, zeros));
        if (is_sequence(answer) || number(answer) != 0) return;
    }
}

// Not every system aligns the stack for a handler as compiled code expects it.
[[gnu::force_align_arg_pointer]] void Machine_Handler(int /*signal_number*/) {
    RTFatal("A machine-level exception occurred during execution of your program");
}

}  // namespace

void RTFatal(std::string_view message) {
    if (++fatal_errors > MAX_FATAL_ERRORS) std::_Exit(EXIT_FAILURE);
    // The report file and the status follow, whatever becomes of standard error.
    platform::let_dead_pipes_fail(true);
    show_error(message);
    platform::let_dead_pipes_fail(false);
    write_report_file(message);
    call_crash_routines();
    Cleanup(EXIT_FAILURE);
}

void not_supported(std::string_view feature) {
    RTFatal(std::string(feature) + " is not supported in Qelm for " + std::string(platform::version_name));
}

void Cleanup(int status) {
    // A run that ends by an error has told of it, and keeps the report that it made.
    if (status != EXIT_FAILURE && !gameover) write_out_files();
    gameover = true;
    std::fflush(nullptr);  // the user may answer the exit prompt by closing the window
    close_screen(status);
    std::exit(status);
}

object crash_message(object text) {
    crash_msg = is_sequence(text) && length(text) > 0 ? std::optional(MakeCString(text)) : std::nullopt;
    return 1;
}

object crash_file(object name) {
    if (!is_sequence(name)) RTFatal("crash_file() expects a sequence");
    TempErrName = MakeCString(name);
    return 1;
}

object crash_routine(object routine_index) {
    const int id = get_int(routine_index);
    if (id < 0 || id >= std::ssize(rt00)) RTFatal("invalid routine id passed to crash_routine()");
    if (crash_list.empty()) platform::catch_machine_exceptions(Machine_Handler);
    crash_list.push_back(id);
    return 1;
}

}  // namespace runtime
