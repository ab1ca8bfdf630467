#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <span>

#include "runtime/files.h"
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

// A file that takes nothing, such as a pipe that nobody reads, holds up the ending no longer than this in
// all.
constexpr int WRITE_OUT_WAIT_SECONDS = 1;
constexpr long NANOSECONDS_PER_MILLISECOND = 1'000'000;
constexpr long MILLISECONDS_PER_SECOND = 1'000;

timespec write_out_deadline;
volatile std::sig_atomic_t first_fault = 0;

int milliseconds_left() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long left = (write_out_deadline.tv_sec - now.tv_sec) * MILLISECONDS_PER_SECOND +
                      (write_out_deadline.tv_nsec - now.tv_nsec) / NANOSECONDS_PER_MILLISECOND;
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the file to take more, in pieces that a pipe with room takes without waiting.
void write_all(int file, std::span<const char> bytes) {
    while (!bytes.empty()) {
        pollfd ready = {.fd = file, .events = POLLOUT, .revents = 0};
        const int answer = poll(&ready, 1, milliseconds_left());
        if (answer < 0 && errno == EINTR) continue;
        if (answer <= 0 || (ready.revents & POLLOUT) == 0) return;
        const ssize_t written = write(file, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// What the C library holds for the stream and has not written, taken from the stream's record as fflush would
// take it, but without its lock or its functions, which may belong to the code that faulted. A record whose
// pointers do not lie in its buffer in order holds nothing. The file stands where the buffer's reads ended,
// so it first goes back to where the writes began, as fflush does.
void write_out(std::FILE* stream) {
    const char* const begin = stream->_IO_write_base;
    const char* const end = stream->_IO_write_ptr;
    if (stream->_IO_buf_base == nullptr || begin < stream->_IO_buf_base || end <= begin ||
        end > stream->_IO_buf_end || stream->_fileno < 0) {
        return;
    }
    if (stream->_IO_read_end != begin && lseek(stream->_fileno, begin - stream->_IO_read_end, SEEK_CUR) < 0) {
        return;
    }
    write_all(stream->_fileno, {begin, end});
}

// Every ending of a fault passes here: the signal's default action ends the process, at once, or for a fault
// that the program raised, when the faulting instruction runs again on the return.
void end_by(int signal_number, bool at_once) {
    give_terminal_back();
    struct sigaction by_default = {};
    by_default.sa_handler = SIG_DFL;
    sigaction(signal_number, &by_default, nullptr);
    if (!at_once) return;
    sigset_t only = {};
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

// A fault that the program raised (si_code above 0) first writes out what the system's own streams hold. A
// fault signal that another process sent may have come in the middle of a write whose bytes the C library has
// not yet counted as written, so it writes nothing and ends the process at once. A pipe that nobody reads any
// more fails the write, where it would have ended the process by a signal of its own. Either way the terminal
// gets its modes back, as at a normal end.
//
// This is safe in a signal handler. There is one thread, and the program's own fault comes from one of its
// instructions, not from within a write of the system's streams, so their records are whole; should the C
// library itself have faulted on a spoiled record, the pointers are checked before they are trusted. The
// handler calls only what POSIX lists as safe in a handler (write, poll, lseek, clock_gettime, sigaction,
// sigprocmask, raise, and tcsetattr to give the terminal back), reads no state but the system's file table
// and the records of its streams, allocates nothing, takes no lock and runs no program code, and so no stream
// of other code. Whatever happens while writing out, a second fault included, the first fault's signal ends
// the process.
void write_out_and_fault(int signal_number, siginfo_t* about, void* /*context*/) {
    if (first_fault != 0) {
        end_by(first_fault, true);
        return;
    }
    first_fault = signal_number;
    const bool raised_here = about->si_code > 0;
    if (raised_here) {
        let_dead_pipes_fail(true);
        clock_gettime(CLOCK_MONOTONIC, &write_out_deadline);
        write_out_deadline.tv_sec += WRITE_OUT_WAIT_SECONDS;
        runtime::each_output_stream(write_out);
    }
    end_by(signal_number, !raised_here);
}

bool has_handler(const struct sigaction& action) {
    if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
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

// A handler that is there before ours, such as a sanitizer's, is left to report the fault its own way.
void write_out_before_faults() {
    use_handler_stack();
    struct sigaction action = {};
    action.sa_sigaction = write_out_and_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (const int fault : FAULTS) {
        struct sigaction earlier = {};
        if (sigaction(fault, nullptr, &earlier) == 0 && !has_handler(earlier))
            sigaction(fault, &action, nullptr);
    }
}

void catch_math_errors() {}

// Unlike ignoring the signal, a handler is not passed on to the commands that we start.
void catch_oversize_writes() {
    std::signal(SIGXFSZ, [](int) {});
}

void let_dead_pipes_fail(bool fail) {
    static bool failing = false;
    static struct sigaction before = {};
    if (fail == failing) return;
    failing = fail;
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, fail ? &ignored : &before, fail ? &before : nullptr);
}

}  // namespace platform
