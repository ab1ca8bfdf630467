#include "frontend/error.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "frontend/global.h"
#include "frontend/options.h"
#include "frontend/source.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/platform.h"

namespace frontend {
namespace {

using runtime::report_output;

constexpr std::string_view TempErrName = "qx.err";
constexpr std::size_t MAX_WARNINGS = 22;
constexpr std::size_t MAX_SHOWN_FILE_NAME = 99;

int Errors = 0;
std::vector<std::string> warning_list;

std::string join(Pieces pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

// The line being read and a caret under its next character. Tabs are repeated, so that the two lines
// agree at any tab width.
std::string ShowErr() {
    std::string text(ThisLine.starts_with(END_OF_FILE_CHAR) ? "<end-of-file>\n" : ThisLine);
    for (const char c : std::string_view(ThisLine.data(), bp)) text += c == '\t' ? '\t' : ' ';
    return text + "^\n\n";
}

std::string ShowWarnings() {
    std::string text;
    for (const std::string& warning : warning_list) text += warning;
    return text;
}

int OpenErrFile() {
    const int file = runtime::QOpen(TempErrName, "w");
    if (file == -1) {
        report_output(join({"Can't create error message file: ", TempErrName, "\n"}));
        runtime::Cleanup(EXIT_FAILURE);
    }
    return file;
}

}  // namespace

std::string current_place() {
    return file_name[current_file_no].substr(0, MAX_SHOWN_FILE_NAME) + ":" + std::to_string(line_number);
}

void Warning(Pieces text) {
    if (!options.OpWarning || warning_list.size() > MAX_WARNINGS) return;
    if (warning_list.size() == MAX_WARNINGS) {
        warning_list.emplace_back("Too many warnings - no more will be issued");
        return;
    }
    std::string entry = join({"Warning: ", join(text), "\n"});
    if (std::ranges::find(warning_list, entry) == warning_list.end())
        warning_list.push_back(std::move(entry));
}

void CompileErr(Pieces message) {
    ++Errors;
    const std::string report = join({current_place(), "\n", join(message), "\n", ShowErr()});
    const int TempErrFile = OpenErrFile();
    // The report file and the status follow, whatever becomes of standard error.
    platform::let_dead_pipes_fail(true);
    report_output(report);
    platform::let_dead_pipes_fail(false);
    runtime::QPuts(TempErrFile, join({report, ShowWarnings(), "\n"}));
    runtime::QClose(TempErrFile);
    Cleanup(EXIT_FAILURE);
}

void CompileErr(const char* message) { CompileErr(Pieces{message}); }

void InternalErr(std::string_view message) {
    report_output(join({"Internal Error at ", file_name[current_file_no], ":", std::to_string(line_number),
                        " - ", message, "\n\nPress Enter\n"}));
    runtime::wait_for_one_key();
    runtime::Cleanup(EXIT_FAILURE);
}

void Cleanup(int status) {
    if (!warning_list.empty()) report_output(ShowWarnings());
    if (!warning_list.empty() || Errors > 0) runtime::wait_for_one_key();
    runtime::Cleanup(status);
}

}  // namespace frontend
