/*
 * Finds and opens the program to run. The name comes from the command line or from a prompt, gets
 * the default extension if it has none, and is tried as it stands and then in the directories of
 * PATH. The attempt that succeeds appends its path to frontend::file_name; a search that finds
 * nothing reports the name, waits for a key and leaves through frontend::Cleanup.
 */
#include "driver/main_file.h"

#include <cstdlib>
#include <string>

#include "frontend/error.h"
#include "frontend/global.h"
#include "frontend/paths.h"
#include "frontend/source.h"
#include "platform_values.h"
#include "runtime/convert.h"
#include "runtime/files.h"
#include "runtime/process.h"

namespace driver {
namespace {

using namespace platform;
using namespace runtime;

constexpr std::size_t FIRST_ARGUMENT = 2;
constexpr std::string_view DEFAULT_EXTENSION = QLINUX ? ".qxu" : ".qxw";

std::string ask_for_name() {
    report_output("Qelm Interpreter " + std::string(frontend::INTERPRETER_VERSION) +
                  (QLINUX ? " for Linux.\n" : " for 32-bit Windows.\n") +
                  "Source code provided by Kelvoran \n"
                  "Kelvoran is not responsible for any damage. \n"
                  "\nfile name to execute? ");
    const Owned line(QGets(STANDARD_INPUT));
    report_output("\n");
    // Anything but a sequence from QGets counts as an empty answer, and an empty answer ends the
    // run.
    const std::string answer = is_sequence(line) ? MakeCString(line) : "";
    const std::string_view name = frontend::trim(answer, " \t\n", " \t\n");
    if (name.empty()) frontend::Cleanup(EXIT_FAILURE);
    return std::string(name);
}

std::string with_extension(const std::string& name) {
    // Only a dot after the last slash counts. Without a slash, find_last_of gives npos and adding
    // 1 wraps to 0, so the whole name is searched: "dir.x/prog" gets the extension, "prog.q" does
    // not.
    const bool has_extension = name.find('.', name.find_last_of(SLASH_CHARS) + 1) != std::string::npos;
    return has_extension ? name : name + std::string(DEFAULT_EXTENSION);
}

// A directory counts as a file that cannot be opened.
std::FILE* try_path(const std::string& path) {
    const int file = QOpen(path, "r");
    if (file == -1) return nullptr;
    std::FILE* stream = which_file(file, FILE_READ);
    if (!frontend::is_readable(stream)) {
        // Without this, each unreadable candidate would stay open while the search goes on.
        QClose(file);
        return nullptr;
    }
    frontend::file_name.append(path);
    return stream;
}

// Tries the name itself and then, if it has no directory, each directory of PATH. One that makes the path
// too long for QOpen must not keep the search from the others.
std::FILE* q_path_open(const std::string& name) {
    if (std::FILE* stream = try_path(name)) return stream;
    const char* search_path = std::getenv("PATH");
    if (search_path == nullptr || frontend::has_directory(name)) return nullptr;
    for (const std::string_view entry : frontend::split_path_list(search_path)) {
        std::string directory(frontend::trim(entry, " \t", " \t"));
        std::erase(directory, '\t');
        const std::string path = directory + SLASH + name;
        // An empty entry would otherwise give SLASH + name, a path in the root directory.
        if (directory.empty() || path.size() > MAX_FILE_NAME_LENGTH) continue;
        if (std::FILE* stream = try_path(path)) return stream;
    }
    return nullptr;
}

// On Linux a script may have no extension at all.
std::FILE* ProcessOptions(const std::string& typed) {
    std::FILE* stream = q_path_open(with_extension(typed));
    // The bare name is tried only as typed, not along PATH: "prog" is first sought as prog.qxu
    // everywhere, then as plain "prog".
    return stream == nullptr && QLINUX ? try_path(typed) : stream;
}

}  // namespace

std::FILE* open_main_file() {
    const std::string typed = Argv.size() > FIRST_ARGUMENT ? Argv[FIRST_ARGUMENT] : ask_for_name();
    if (std::FILE* stream = ProcessOptions(typed)) return stream;
    report_output("Can't open " + with_extension(typed) + "\n\nPress Enter\n");
    wait_for_one_key();
    frontend::Cleanup(EXIT_FAILURE);
}

}  // namespace driver
