#include <csignal>
#include <cstdio>

#include "runtime/platform.h"

namespace platform {
namespace {

// The fault may be that the stack is full, so a handler has a stack of its own.
void use_handler_stack() {
    constexpr std::size_t HANDLER_STACK_BYTES = 1024 * 1024;
    static char handler_stack[HANDLER_STACK_BYTES];
    const stack_t stack = {.ss_sp = handler_stack, .ss_flags = 0, .ss_size = sizeof handler_stack};
    sigaltstack(&stack, nullptr);
}

constexpr int FAULTS[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};

// The handler is gone once it has been called, so that the faulting instruction, run again on the return,
// ends the process as it would have. A fault that another process sent is sent again. A pipe that nobody
// reads any more must not end the process by a signal of its own while what it holds is written out.
void write_out_and_fault(int signal_number, siginfo_t* about, void* /*context*/) {
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignored, nullptr);
    std::fflush(nullptr);
    if (about->si_code <= 0) std::raise(signal_number);
}

}  // namespace

void catch_machine_exceptions(void (*handler)(int)) {
    use_handler_stack();
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigaction(SIGILL, &action, nullptr);
    sigaction(SIGSEGV, &action, nullptr);
}

void write_out_before_faults() {
    use_handler_stack();
    struct sigaction action = {};
    action.sa_sigaction = write_out_and_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (const int fault : FAULTS) sigaction(fault, &action, nullptr);
}

void catch_math_errors() {}

// Unlike ignoring the signal, a handler is not passed on to the commands that we start.
void catch_oversize_writes() {
    std::signal(SIGXFSZ, [](int) {});
}

}  // namespace platform
