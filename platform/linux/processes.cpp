// The clock, and other programs.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "runtime/platform.h"

namespace platform {

// The monotonic clock, unlike the count of times(), never wraps around on a 32-bit processor.
double clock_seconds() {
    constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;
    const std::int64_t clk_tck = sysconf(_SC_CLK_TCK);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ticks = now.tv_sec * clk_tck + now.tv_nsec * clk_tck / NANOSECONDS_PER_SECOND;
    return static_cast<double>(ticks) / static_cast<double>(clk_tck);
}

// Resizing the terminal interrupts a sleep. Where a time has 32 bits, the longest sleeps go in two parts.
void sleep_seconds(std::uint32_t seconds) {
    constexpr std::uint32_t LONGEST =
        std::min<std::uintmax_t>(std::numeric_limits<std::time_t>::max(), UINT32_MAX);
    while (seconds > 0) {
        const std::uint32_t part = std::min(seconds, LONGEST);
        seconds -= part;
        timespec left{static_cast<std::time_t>(part), 0};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
}

int run_shell_command(const std::string& command) { return std::system(command.c_str()); }

int run_program(const std::string& command) { return run_shell_command(command); }

std::uintptr_t instance_handle() { return 0; }

}  // namespace platform
