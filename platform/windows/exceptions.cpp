#include <csignal>

#include "runtime/platform.h"

namespace platform {
namespace {

void (*exception_handler)(int);

// The C runtime forgets a handler as it calls it.
void rearm_and_handle(int signal_number) {
    std::signal(signal_number, rearm_and_handle);
    exception_handler(signal_number);
}

}  // namespace

void catch_machine_exceptions(void (*handler)(int)) {
    exception_handler = handler;
    std::signal(SIGILL, rearm_and_handle);
    std::signal(SIGSEGV, rearm_and_handle);
}

void catch_oversize_writes() {}

}  // namespace platform
