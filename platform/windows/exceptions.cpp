#include <io.h>
#include <windows.h>

// The object word has limits of the same names.
#undef MININT
#undef MAXINT

#include <csignal>
#include <cstdio>

#include "runtime/files.h"
#include "runtime/platform.h"

namespace platform {
namespace {

void (*exception_handler)(int);

// The C runtime forgets a handler as it calls it.
void rearm_and_handle(int signal_number) {
    std::signal(signal_number, rearm_and_handle);
    exception_handler(signal_number);
}

LPTOP_LEVEL_EXCEPTION_FILTER earlier_filter = nullptr;
volatile DWORD first_exception = 0;

// What the C runtime holds for the stream and has not written, taken from the stream's record as fflush would
// take it, but without its lock, which the code that faulted may hold. A record whose pointers do not lie in
// its buffer in order holds nothing. _write turns line ends as fflush would.
void write_out(std::FILE* stream) {
    const char* const begin = stream->_base;
    const char* const end = stream->_ptr;
    if ((stream->_flag & (_IOREAD | _IOWRT)) != _IOWRT || begin == nullptr || end <= begin ||
        end - begin > stream->_bufsiz) {
        return;
    }
    [[maybe_unused]] const int written = _write(stream->_file, begin, static_cast<unsigned>(end - begin));
}

// An exception that nothing handles ends the process with its code as the status, which stays so: the C
// runtime's filter, which runs a handler of catch_machine_exceptions, comes first, and then what the system's
// own streams hold is written out. The filter runs on the thread that faulted, the only one; it runs no
// program code, takes no stream's lock, and the lock that _write takes on a file is one that a thread may
// take again. An exception while writing out ends the process with the first one's code. A full stack
// leaves no room for the writes, whose own fault could not be handled and would end the process as a page
// fault, so then nothing is written.
LONG WINAPI write_out_and_end(EXCEPTION_POINTERS* exception) {
    if (first_exception != 0) TerminateProcess(GetCurrentProcess(), first_exception);
    const LONG action = earlier_filter != nullptr ? earlier_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
    if (action != EXCEPTION_CONTINUE_SEARCH) return action;
    first_exception = exception->ExceptionRecord->ExceptionCode;
    if (first_exception != EXCEPTION_STACK_OVERFLOW) runtime::each_output_stream(write_out);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void write_out_before_faults() { earlier_filter = SetUnhandledExceptionFilter(write_out_and_end); }

void catch_machine_exceptions(void (*handler)(int)) {
    exception_handler = handler;
    std::signal(SIGILL, rearm_and_handle);
    std::signal(SIGSEGV, rearm_and_handle);
}

void catch_oversize_writes() {}

void let_dead_pipes_fail(bool /*fail*/) {}

}  // namespace platform
