/*
 * Checks what a fatal error shows on the screen, what it leaves in the report file, and how crash
 * messages and crash routines change that. The expected screen text is compared whole, so missing
 * or extra output fails. Each such statement runs in a child process: the message, file name or
 * routine table it sets is gone afterwards, but the report files it wrote remain for the checks
 * that follow.
 */
#include "runtime/fatal.h"

#include <csignal>

#include "runtime/routine_table.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;

namespace {

// The statement must end the run with status 1, and this must be all that it shows.
#define EXPECT_SHOWS(statement, text) EXPECT_EXIT(statement, testing::ExitedWithCode(1), testing::Eq(text))

std::string standard_text(const std::string& message) {
    return "\nFatal run-time error:\n" + message + "\n\n";
}

// Each value is the routine id, that is the index of its row in CRASH_ROUTINES, so both must keep
// the same order.
enum CrashRoutine { GOES_ON, STOPS, FAILS, FAULTS };

object say(std::string_view text, object answer) {
    QPuts(STANDARD_ERROR, text);
    return answer;
}

// The lambda that only calls RTFatal has no return statement, so without the written return type
// it would be deduced as void and not fit the table.
constexpr RoutineEntry CRASH_ROUTINES[] = {
    {"goes_on", [](Arguments x) { return say("goes on;", NewDouble(x[1])); }, 1, 1, 2},
    {"stops", [](Arguments) { return say("stops;", NewString("")); }, 2},
    {"fails", [](Arguments) -> object { RTFatal("second"); }, 3},
    {"faults", [](Arguments) { return std::raise(SIGILL); }, 4},
};

void register_routines(std::initializer_list<object> ids) {
    // The table comes first because crash_routine() rejects ids that are not in it.
    rt00 = CRASH_ROUTINES;
    for (const object id : ids) crash_routine(id);
}

TEST(Fatal, TheMessageGoesToTheScreenAndTheReportFile) {
    // The old content is longer than the report, so leftovers would show if the file were not
    // emptied first.
    create_file("qx.err", std::string(500, 'x'));
    // The %s must come out unchanged, which shows that a message is not used as a format.
    EXPECT_SHOWS(RTFatal("100%s"), standard_text("100%s"));
    EXPECT_EQ(contents_of("qx.err"), "Fatal run-time error:\n100%s\n");
    EXPECT_FATAL(not_supported("pixel()"), "pixel() is not supported in Qelm for Linux");
}

TEST(Fatal, ACrashMessageReplacesOnlyWhatIsShown) {
    EXPECT_SHOWS((crash_message(parse("\"Sorry\"")), RTFatal("real")), "Sorry");
    EXPECT_EQ(contents_of("qx.err"), "Fatal run-time error:\nreal\n");
    // An empty sequence and the atom 0 both bring back the standard text.
    for (const char* removal : {"{}", "0"}) {
        EXPECT_SHOWS((crash_message(parse("\"Sorry\"")), crash_message(parse(removal)), RTFatal("real")),
                     standard_text("real"));
    }
}

TEST(Fatal, TheReportFileCanBeRenamed) {
    EXPECT_FATAL((crash_file(parse("\"other.err\"")), RTFatal("moved")), "moved");
    EXPECT_EQ(contents_of("other.err"), "Fatal run-time error:\nmoved\n");
    // The directory does not exist, so no report can be written, yet the screen text and exit
    // status stay the same.
    EXPECT_SHOWS((crash_file(parse("\"no/such/place\"")), RTFatal("shown")), standard_text("shown"));
    EXPECT_FATAL(crash_file(0), "crash_file() expects a sequence");
}

TEST(Fatal, CrashRoutinesRunLastFirstUntilOneStopsThem) {
    // The last one registered runs first. The empty sequence from STOPS ends the chain, so FAILS
    // never adds its "second" report.
    EXPECT_SHOWS((register_routines({FAILS, STOPS, GOES_ON}), RTFatal("first")),
                 standard_text("first") + "goes on;stops;");
    // The table has four rows, so these are the nearest ids outside 0 to 3.
    for (const object id : {-1, 4}) {
        EXPECT_FATAL(register_routines({id}), "invalid routine id passed to crash_routine()");
    }
}

TEST(Fatal, AnErrorInACrashRoutineHasItsOwnReport) {
    // FAILS runs first and its error ends the run, so "goes on;" does not appear. The crash
    // message covers only the first error.
    EXPECT_SHOWS((crash_message(parse("\"Sorry\"")), register_routines({GOES_ON, FAILS}), RTFatal("first")),
                 "Sorry" + standard_text("second"));
    EXPECT_EQ(contents_of("qx.err"), "Fatal run-time error:\nfirst\n");
    EXPECT_EQ(contents_of("qx_crash.err"), "Fatal run-time error:\nsecond\n");
}

TEST(Fatal, ACrashRoutineTurnsMachineExceptionsIntoErrors) {
    const std::string text =
        standard_text("A machine-level exception occurred during execution of your program");
    EXPECT_SHOWS((register_routines({STOPS}), std::raise(SIGSEGV)), text + "stops;");
    // The routine raises the same signal again. If that signal were still blocked from the first
    // time, the second report would be missing.
    EXPECT_SHOWS((register_routines({FAULTS}), std::raise(SIGILL)), text + text);
}

}  // namespace
