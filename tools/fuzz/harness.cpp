// The interpreter as a fuzzer may run it: harness PROGRAM. A program that could reach raw memory, other
// files, the shell or the screen is passed over, so any crash is the interpreter's own fault.
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "frontend/keylist.h"

namespace {

constexpr std::string_view KEPT_OUT[] = {
    "call",     "clear_screen", "get_key",  "include", "machine_func", "machine_proc",
    "mem_copy", "mem_set",      "open",     "peek",    "peek4s",       "peek4u",
    "poke",     "poke4",        "position", "system",  "system_exec",
};

constexpr rlim_t MEMORY_LIMIT = 256 << 20;

// The start of a longer name, such as call_func, does not count.
bool mentions(const std::string& source, std::string_view name) {
    for (std::size_t at = source.find(name); at != std::string_view::npos; at = source.find(name, at + 1)) {
        const unsigned char next = source.c_str()[at + name.size()];
        if (next != '_' && std::isalnum(next) == 0) return true;
    }
    return false;
}

bool is_harmless(const std::string& source) {
    return std::ranges::none_of(KEPT_OUT, [&source](std::string_view name) {
        const auto stands_for_it = [name](unsigned char byte) {
            const frontend::Key* key = frontend::compact_key(byte);
            return key != nullptr && key->name == name;
        };
        return mentions(source, name) || std::ranges::any_of(source, stands_for_it);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    std::ifstream file(argv[1]);
    if (!is_harmless(std::string(std::istreambuf_iterator<char>(file), {}))) return 0;
    const rlimit limit{MEMORY_LIMIT, MEMORY_LIMIT};
    setrlimit(RLIMIT_DATA, &limit);
    driver::run(std::vector<std::string>(argv, argv + argc));
}
