/*
 * Carries a run from the process's arguments to its exit. start registers the routines, starts the
 * library and stores the arguments; edit_or_interpret then looks for the editor switch in them and
 * either edits or compiles and executes. Both ways finish in a Cleanup call, so control does not
 * come back to the caller.
 */
#include "driver/startup.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "driver/main_file.h"
#include "editor/ed.h"
#include "executor/execute.h"
#include "frontend/error.h"
#include "frontend/global.h"
#include "frontend/parser.h"
#include "frontend/paths.h"
#include "platform_values.h"
#include "runtime/allocator.h"
#include "runtime/fatal.h"
#include "runtime/process.h"
#include "runtime/startup.h"
#include "stdlib/routines.h"

namespace driver {
namespace {

std::vector<runtime::RoutineEntry> routine_table;

bool asks_for_editor(std::string_view argument) {
    return frontend::equal_ins(argument, "-ed") || frontend::equal_ins(argument, "/ed");
}

std::string installation_directory() {
    // QLDIR wins over the platform's default. Without HOME the result is relative to the current
    // directory.
    if (const char* named = std::getenv("QLDIR")) return named;
    if (platform::QWINDOWS) return "\\QELM";
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) + "/qelm" : "qelm";
}

[[noreturn]] void interpret() {
    frontend::qldir = installation_directory();
    frontend::compile(open_main_file());
    executor::InitBackEnd();
    executor::BackEnd();
    frontend::Cleanup(EXIT_SUCCESS);
}

}  // namespace

// Each step needs the ones before it, and the call-back symbols must be the first of all.
void start(std::span<const std::string> arguments) {
    stdlib::list_routines(routine_table);
    executor::list_routines(routine_table);
    runtime::ql_startup(routine_table, {});
    runtime::shift_args(arguments);
    frontend::NOVALUE = runtime::NewDouble(frontend::NOVALUE_NUMBER);
    executor::InitCallBacks();
}

void edit_or_interpret() {
    // A copy, so Argv keeps the switch. Erasing it moves the rest down: in {a, b, "-ed", "x"} the
    // name x goes from index 3 to 2, where ed_main looks for it.
    std::vector<std::string> command = runtime::Argv;
    const auto editor_switch = std::ranges::find_if(command, asks_for_editor);
    if (editor_switch == command.end()) interpret();
    command.erase(editor_switch);
    editor::ed_main(command);
    runtime::Cleanup(EXIT_SUCCESS);
}

void run(std::span<const std::string> arguments) {
    start(arguments);
    edit_or_interpret();
}

}  // namespace driver
