// The clock, and other programs.
#include <process.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/windows/command_line.h"
#include "runtime/platform.h"

namespace platform {
namespace {

constexpr DWORD MILLISECONDS_PER_SECOND = 1000;
constexpr std::string_view SEPARATORS = " \t\n";

// Spawning joins the words with blanks, so one that needed quotes needs them again. The C runtime of the
// program would take a backslash before the closing quote for an escape.
std::string as_one_word(const std::string& word) {
    if (!word.empty() && word.find_first_of(SEPARATORS) == std::string::npos) return word;
    const std::string final_backslashes = word.substr(word.find_last_not_of('\\') + 1);
    return '"' + word + final_backslashes + '"';
}

}  // namespace

std::vector<std::string> make_arg_cv(std::string_view line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = line.find_first_not_of(SEPARATORS, start)) != std::string_view::npos) {
        const bool quoted = line[start] == '"';
        if (quoted) ++start;
        const std::size_t end = std::min(line.find_first_of(quoted ? "\"" : SEPARATORS, start), line.size());
        words.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

double clock_seconds() { return static_cast<double>(GetTickCount64()) / MILLISECONDS_PER_SECOND; }

// Many seconds would overflow one count of milliseconds.
void sleep_seconds(std::uint32_t seconds) {
    for (; seconds > 0; --seconds) Sleep(MILLISECONDS_PER_SECOND);
}

int run_shell_command(const std::string& command) { return std::system(command.c_str()); }

int run_program(const std::string& command) {
    std::vector<std::string> words = make_arg_cv(command);
    if (words.empty() || words.front().empty()) return -1;
    const std::string program = words.front();
    std::vector<const char*> arguments;
    for (std::string& word : words) {
        word = as_one_word(word);
        arguments.push_back(word.c_str());
    }
    arguments.push_back(nullptr);
    return _spawnvp(_P_WAIT, program.c_str(), arguments.data());
}

std::uintptr_t instance_handle() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)); }

}  // namespace platform
