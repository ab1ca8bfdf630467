// A shared library for the tests of external routines and call-backs.
#define _GNU_SOURCE
#include <stdint.h>
#include <stdlib.h>

int foreign_variable = 1234;

long echo(long x) { return x; }
float halve(float x) { return x / 2; }
int high_half(const void* address) { return (uint64_t)(uintptr_t)address >> 32; }

// More words and more floating values than there are registers for either. Each is one decimal digit of
// the two results, so that any two out of order show.
double mixed_digits;
double mix(int a, double b, float c, int d, double e, int f, float g, int h, double i, int j, double k, int l,
           double m, int n, float o, int p, float q, double r) {
    const double words[] = {a, d, f, h, j, l, n, p};
    const double floating[] = {b, c, e, g, i, k, m, o, q, r};
    double result = mixed_digits = 0;
    for (int x = 0; x < 8; ++x) mixed_digits = 10 * mixed_digits + words[x];
    for (int x = 0; x < 10; ++x) result = 10 * result + floating[x];
    return result;
}

// 0 when the caller aligned the stack for vector instructions.
int stack_misalignment(void) { return ((uintptr_t)__builtin_frame_address(0) + 2 * sizeof(void*)) % 16; }

// The double object of x / 2, in a block that the interpreter did not make.
uint32_t new_half(int x) {
    struct {
        double value;
        int32_t ref;
    }* block = malloc(sizeof *block);
    block->value = x / 2.0;
    block->ref = 1;
    return (uintptr_t)block >> 3 | 0xA0000000;
}

int apply(int (*routine)(int), int x) { return routine(x); }

#ifdef __i386__
int __attribute__((stdcall)) stdcall_difference(int a, int b) { return a - b; }
double __attribute__((stdcall)) stdcall_product(double a, int b) { return a * b; }

// Calls the routine with 1 .. 9, on a stack that is only 4-byte aligned, and notes how many bytes of
// arguments it removed.
__attribute__((naked)) int call_with_nine(__attribute__((unused)) void* routine,
                                          __attribute__((unused)) int* removed) {
    __asm__(
        "push %ebp; mov %esp, %ebp; push %ebx; and $-16, %esp\n"
        ".irp n, 9, 8, 7, 6, 5, 4, 3, 2, 1; push $\\n; .endr\n"
        "mov %esp, %ebx; call *8(%ebp)\n"
        "mov %esp, %ecx; sub %ebx, %ecx; mov 12(%ebp), %edx; mov %ecx, (%edx)\n"
        "mov -4(%ebp), %ebx; leave; ret");
}
#endif

#ifdef __linux__
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// A stream that holds output for the writer.
FILE* open_written_by(ssize_t (*writer)(void*, const char*, size_t)) {
    FILE* stream = fopencookie(NULL, "w", (cookie_io_functions_t){.write = writer});
    fputs("held", stream);
    return stream;
}

// A stream that holds output, and whose table of functions, which the C library keeps just after the stream's
// record, a stray write has spoiled.
FILE* spoiled_stream(void) {
    FILE* stream = fopen("/dev/null", "w");
    fputs("held", stream);
    memset(stream + 1, 0x55, sizeof(void*));
    return stream;
}

// Loaded before the program starts, the library stands for a sanitizer, which reports a fault its own way.
static void report_fault(int signal_number) {
    static const char report[] = "the fault was reported\n";
    if (write(STDERR_FILENO, report, sizeof report - 1) < 0) _exit(signal_number);
    _exit(99);
}

__attribute__((constructor)) static void report_faults_if_asked(void) {
    if (getenv("FOREIGN_REPORTS_FAULTS") != NULL) signal(SIGSEGV, report_fault);
}
#endif
