// The interpreter as a fuzzer may run it: harness PROGRAM. A program that could reach raw memory, other
// files, the shell or the screen is passed over, so any crash is the interpreter's own fault. A program
// that is still running after TURNS jumps and calls is ended as if it had finished, so that only a
// real hang outlasts the fuzzer's time limit.
//
// Built by a fuzzer's compiler, it starts the library once and then waits for the fuzzer, which forks it
// for each program from there on.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "executor/budget.h"
#include "frontend/keylist.h"

namespace {

constexpr std::string_view KEPT_OUT[] = {
    "call",     "clear_screen", "get_key",  "include", "machine_func", "machine_proc",
    "mem_copy", "mem_set",      "open",     "peek",    "peek4s",       "peek4u",
    "poke",     "poke4",        "position", "system",  "system_exec",
};

constexpr rlim_t MEMORY_LIMIT = 256 << 20;
constexpr std::uint64_t TURNS = 200'000;

// The start of a longer name, such as call_func, does not count.
bool mentions(const std::string& source, std::string_view name) {
    for (std::size_t at = source.find(name); at != std::string_view::npos; at = source.find(name, at + 1)) {
        const unsigned char next = source.c_str()[at + name.size()];
        if (next != '_' && std::isalnum(next) == 0) return true;
    }
    return false;
}

// Without the streams of the C++ library, whose locale each forked run would have to set up again.
std::string contents(const char* name) {
    std::string text;
    const int file = open(name, O_RDONLY);
    char part[1 << 16];
    for (ssize_t got = 0; file >= 0 && (got = read(file, part, sizeof part)) > 0;) text.append(part, got);
    if (file >= 0) close(file);
    return text;
}

// Whether each byte is the compact form of a kept-out name, which the front end reads as that name.
std::array<bool, 256> compact_names() {
    std::array<bool, 256> kept_out{};
    for (int byte = 0; byte < 256; ++byte) {
        const frontend::Key* key = frontend::compact_key(static_cast<unsigned char>(byte));
        kept_out[byte] = key != nullptr && std::ranges::find(KEPT_OUT, key->name) != std::end(KEPT_OUT);
    }
    return kept_out;
}

bool is_harmless(const std::string& source, const std::array<bool, 256>& compact) {
    const auto mentioned = [&source](std::string_view name) { return mentions(source, name); };
    const auto stands_for_one = [&compact](unsigned char byte) { return compact[byte]; };
    return std::ranges::none_of(KEPT_OUT, mentioned) && std::ranges::none_of(source, stands_for_one);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    const rlimit limit{MEMORY_LIMIT, MEMORY_LIMIT};
    setrlimit(RLIMIT_DATA, &limit);
    // This build opens no file outside the directory that it runs in.
    const std::filesystem::path program(argv[1]);
    std::error_code failure;
    if (program.has_parent_path()) std::filesystem::current_path(program.parent_path(), failure);
    if (failure) return 1;
    driver::start(std::vector<std::string>{argv[0], program.filename()});
    const std::array<bool, 256> compact = compact_names();
    // The library's own end has run by then; what remains would only tear down the C++ library's state.
    std::atexit([] { std::_Exit(EXIT_SUCCESS); });
#ifdef __AFL_HAVE_MANUAL_CONTROL
    __AFL_INIT();
#endif
    if (!is_harmless(contents(program.filename().c_str()), compact)) return 0;
    executor::turns_left = TURNS;
    driver::edit_or_interpret();
}
