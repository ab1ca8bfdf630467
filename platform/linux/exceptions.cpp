#include <csignal>

#include "runtime/platform.h"

namespace platform {

void catch_machine_exceptions(void (*handler)(int)) {
    // The fault may be that the stack is full, so the handler has a stack of its own.
    constexpr std::size_t HANDLER_STACK_BYTES = 1024 * 1024;
    static char handler_stack[HANDLER_STACK_BYTES];
    const stack_t stack = {.ss_sp = handler_stack, .ss_flags = 0, .ss_size = sizeof handler_stack};
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigaction(SIGILL, &action, nullptr);
    sigaction(SIGSEGV, &action, nullptr);
}

void catch_math_errors() {}

// Unlike ignoring the signal, a handler is not passed on to the commands that we start.
void catch_oversize_writes() {
    std::signal(SIGXFSZ, [](int) {});
}

}  // namespace platform
