// The editor as a fuzzer may drive it: fuzz-editor KEYS. The first byte of KEYS chooses the screen's size
// and the second the file named on the command line, if any. The rest is typed in bursts, which NUL bytes
// part: a burst comes each time the editor waits for a key, as a user's keys would, and after the last the
// keyboard ends, which ends the editor. It works in the folder "desk" beside KEYS, which holds the same few
// files at the start of every run, and draws on nothing: its output is not a terminal, so curses writes to
// the null device.
//
// Built for the harness, the library starts no other program and opens no file outside the folder it runs
// in, so that the menu's run, compare and shell commands and any file name typed are harmless.
//
// Built by a fuzzer's compiler, it starts the library once and then waits for the fuzzer, which forks it
// for each run from there on.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "driver/startup.h"
#include "runtime/process.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t MEMORY_LIMIT = 256 << 20;

struct Size {
    const char* lines;
    const char* columns;
};
constexpr Size SIZES[] = {{"24", "80"}, {"25", "80"},  {"1", "1"},  {"2", "3"},
                          {"5", "17"},  {"60", "250"}, {"3", "40"}, {"24", "1"}};

constexpr const char* NAMES[] = {"a.qx", "b.txt", "c.c", "doc", "qx.err", "editbuff.tmp", "", "none.qx"};

struct File {
    const char* name;
    std::string_view text;
};

const File FILES[] = {
    {"a.qx",
     "-- a program\n"
     "procedure show(object x)\n"
     "\tif x then\n"
     "\t\tputs(1, \"yes\\n\") -- \"quoted\" 'c'\n"
     "\telsif atom(x) then for i = 1 to 3 do ? i end for\n"
     "\telse\n"
     "\t\twhile 1 do exit end while\n"
     "\tend if\n"
     "end procedure\n"
     "type small(integer n) return n < 10 end type\n"
     "function f(sequence s) return s & {1.5e3, -2} end function\n"
     "show(f(\"text\\t\\\"\"))\n"},
    {"b.txt", "first line\r\nsecond\r\n\r\n\tlast, without an end"},
    {"doc/ed.doc", "The editor's help.\n\nKeys\n  Esc  the menu\n"},
    {"qx.err",
     "a.qx:4\nsyntax error - expected to see possibly 'end', not a number\n\t\tputs(1, 3 4)\n"
     "                    ^\n\n"},
};

// What is still to be typed, and the end of the pipe that the keyboard reads.
std::string keys;
std::size_t typed = 0;
int keyboard = -1;

// A burst is cut short where the pipe would be full, which would leave this waiting for itself.
constexpr std::size_t LONGEST_BURST = 4096;

void type_burst() {
    while (keyboard >= 0) {
        if (typed >= keys.size()) {
            close(keyboard);
            keyboard = -1;
            return;
        }
        const std::size_t end = std::min(keys.find('\0', typed), keys.size());
        const std::size_t length = std::min(end - typed, LONGEST_BURST);
        const bool sent = length > 0 && write(keyboard, keys.data() + typed, length) > 0;
        typed = length == end - typed ? end + 1 : typed + length;
        if (sent) return;
    }
}

// Sets out the folder as every run finds it.
bool lay_out_desk() {
    std::error_code failure;
    fs::remove_all("desk", failure);
    fs::create_directories("desk/doc", failure);
    if (failure) return false;
    for (const File& file : FILES) {
        std::ofstream stream(fs::path("desk") / file.name, std::ios::binary);
        stream << file.text;
        if (!stream) return false;
    }
    return true;
}

}  // namespace

// The link puts these in place of the C library's for the library's own calls: the keyboard waits with
// poll, and after a shell command with getchar, once it has found with tcgetattr that it reads no terminal.
// The clock is the library's too.
extern "C" int __real_poll(pollfd* sources, nfds_t count, int milliseconds);
extern "C" int __real_tcgetattr(int descriptor, termios* modes);
extern "C" int __real_clock_gettime(clockid_t clock, timespec* now);

extern "C" int __wrap_poll(pollfd* sources, nfds_t count, int milliseconds) {
    if (milliseconds < 0) type_burst();
    return __real_poll(sources, count, milliseconds);
}

// The clock moves on a second each time that it is read, so that the beep of a completed word, which the
// editor times by reading it, takes no time.
extern "C" int __wrap_clock_gettime(clockid_t clock, timespec* now) {
    static time_t seconds = 0;
    if (clock != CLOCK_MONOTONIC) return __real_clock_gettime(clock, now);
    *now = {.tv_sec = ++seconds, .tv_nsec = 0};
    return 0;
}

extern "C" int __wrap_tcgetattr(int descriptor, termios* modes) {
    if (descriptor == STDIN_FILENO) type_burst();
    return __real_tcgetattr(descriptor, modes);
}

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    const rlimit limit{MEMORY_LIMIT, MEMORY_LIMIT};
    setrlimit(RLIMIT_DATA, &limit);
    std::error_code failure;
    const fs::path path = fs::absolute(argv[1], failure);
    if (!failure) fs::current_path(path.parent_path(), failure);
    if (failure) return 1;
    setenv("TERM", "screen", 1);
    setenv("QLDIR", ".", 1);
    driver::start(std::vector<std::string>{argv[0], "-ed"});
#ifdef __AFL_HAVE_MANUAL_CONTROL
    __AFL_INIT();
#endif
    std::ifstream input(path, std::ios::binary);
    keys.assign(std::istreambuf_iterator<char>(input), {});
    if (keys.size() < 2 || !lay_out_desk()) return 0;
    fs::current_path("desk", failure);
    int ends[2];
    if (failure || pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) < 0) return 1;
    close(ends[0]);
    keyboard = ends[1];
    const unsigned char choices[2] = {static_cast<unsigned char>(keys[0]),
                                      static_cast<unsigned char>(keys[1])};
    typed = 2;

    const Size& size = SIZES[choices[0] % std::size(SIZES)];
    setenv("LINES", size.lines, 1);
    setenv("COLUMNS", size.columns, 1);
    runtime::Argv = {argv[0], argv[0], "-ed"};
    const char* name = NAMES[choices[1] % std::size(NAMES)];
    if ((choices[1] & std::size(NAMES)) == 0) runtime::Argv.emplace_back(name);
    driver::edit_or_interpret();
}
