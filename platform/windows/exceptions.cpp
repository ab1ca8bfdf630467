#include <csignal>
#include <cstdio>

#include "runtime/platform.h"

namespace platform {
namespace {

void (*exception_handler)(int);

// The C runtime forgets a handler as it calls it.
void rearm_and_handle(int signal_number) {
    std::signal(signal_number, rearm_and_handle);
    exception_handler(signal_number);
}

// Not a floating-point exception: the C runtime resets the processor's exception masks before the handler, so
// that the instruction would not fault again.
constexpr int FAULTS[] = {SIGILL, SIGSEGV};

// The faulting instruction runs again on the return, and with the handler gone, ends the process as it would
// have.
void write_out_and_fault(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::fflush(nullptr);
}

}  // namespace

void write_out_before_faults() {
    for (const int fault : FAULTS) std::signal(fault, write_out_and_fault);
}

void catch_machine_exceptions(void (*handler)(int)) {
    exception_handler = handler;
    std::signal(SIGILL, rearm_and_handle);
    std::signal(SIGSEGV, rearm_and_handle);
}

void catch_oversize_writes() {}

}  // namespace platform
