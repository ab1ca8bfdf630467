/*
 * Gives a program its arguments, environment, date and clock, and runs other programs for it. Both
 * ways of starting a command check their operands first and then share one path, which flushes
 * output, suspends the screen, runs the command and resumes the screen. Command_Line builds a new
 * sequence from Argv on each call, so it shows only what shift_args has stored by then.
 */
#include "runtime/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/screen.h"

namespace runtime {

std::vector<std::string> Argv;

namespace {

constexpr std::int32_t MAX_COMMAND_LENGTH = 1039;
constexpr std::int32_t WAIT_FOR_KEY = 1;

void check_command(const std::string& routine, object command, object mode) {
    if (!is_sequence(command)) RTFatal("first argument of " + routine + " must be a sequence");
    if (is_sequence(mode)) RTFatal("second argument of " + routine + " must be an atom");
}

// Our own output is flushed first, so that it comes before the command's and the command can read it.
int run_command(int (*run)(const std::string&), object command, object mode) {
    // Building the string from c_str() ends the command at its first zero byte.
    const std::string text = MakeCString(command).c_str();
    write_out_files();
    suspend_screen();
    const int status = QELM_FUZZING ? 0 : run(text);  // a build for the fuzzing harness starts nothing
    // The wait comes before resume_screen, so the screen is not taken back until a key is pressed.
    if (get_int(mode) == WAIT_FOR_KEY) get_key(true);
    resume_screen();
    return status;
}

}  // namespace

// The arguments must not be empty, since front() is read. For {prog, a} Argv becomes prog, prog,
// a.
void shift_args(std::span<const std::string> arguments) {
    Argv.assign(1, arguments.front());
    Argv.insert(Argv.end(), arguments.begin(), arguments.end());
}

object Command_Line() {
    SequenceBlock* words = NewS1(std::ssize(Argv));
    std::ranges::transform(Argv, words->begin(), NewString);
    return to_object(words);
}

object QGetEnv(object name) {
    if (!is_sequence(name)) RTFatal("argument to getenv must be a sequence");
    const char* value = std::getenv(MakeCString(name).c_str());
    return value != nullptr ? NewString(value) : -1;
}

double current_time() { return platform::clock_seconds(); }

object Date() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) RTFatal("the date is not available");
    // The tm fields count years from 1900, and months, weekdays and days of the year from 0.
    // Friday 1 March 2024 therefore starts with 124, 3, 1 and ends with 6, 61.
    return make_sequence({local->tm_year, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min,
                          local->tm_sec, local->tm_wday + 1, local->tm_yday + 1});
}

void system_call(object command, object mode) {
    check_command("system()", command, mode);
    if (length(command) > MAX_COMMAND_LENGTH) RTFatal("system() command is too long");
    run_command(platform::run_shell_command, command, mode);
}

object system_exec_call(object command, object mode) {
    check_command("system_exec()", command, mode);
    // A command that is too long gives -1 here, while in system_call it is a fatal error.
    if (length(command) > MAX_COMMAND_LENGTH) return -1;
    return make_atom(run_command(platform::run_program, command, mode));
}

}  // namespace runtime
