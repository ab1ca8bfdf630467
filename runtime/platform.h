// What the library needs from the operating system. The build chooses the folder under platform/ that
// supplies these functions and the constants of platform_values.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform_values.h"

namespace platform {

// The system's heap. Its blocks are 8-byte aligned, and null stands for a refusal.
void prepare_heap();
void* heap_allocate(std::size_t bytes);
void* heap_resize(void* block, std::size_t bytes);
void heap_free(void* block);
std::size_t heap_block_size(void* block);

// The lowest address that the calling thread's stack may reach.
std::uintptr_t stack_floor();

// From now on an illegal instruction or a bad address leads to the handler, even within the handler.
void catch_machine_exceptions(void (*handler)(int));

// From now on a fault that the program raises, and that ends the process, first writes out what the system's
// own streams hold, standard output and error and the files that the program opened; a fault signal that
// another process sends writes nothing. The process then ends as it would have, by the same signal or with
// the same status, and shows no more than it would have.
void write_out_before_faults();

// Puts back what the screen and the key reader changed on the terminal, as a normal end would, for an end by
// a signal. Safe in a signal handler; does nothing where nothing was changed, or when called again.
void give_terminal_back();

// Makes a fatal error of whatever the math library reports, where it has a way to report.
void catch_math_errors();

// From now on a write beyond the limit on file sizes just fails, where it would have ended the process.
void catch_oversize_writes();

// From a call with true to the next with false, a write into a pipe that nobody reads any more fails, where
// it would have ended the process.
void let_dead_pipes_fail(bool fail);

// The memory of allocate() and of the call-back stubs: blocks below 4 GB in which machine code can run, or
// null. Freeing takes the heap's blocks too, and ends the run with a message for what is not a block.
void* allocate_code_block(std::size_t bytes);
void free_code_block(void* block);

// Seconds since an arbitrary moment, in whole ticks of the system's clock.
double clock_seconds();
void sleep_seconds(std::uint32_t seconds);

// Both wait for the command to end, and give what system_exec() reports for it.
int run_shell_command(const std::string& command);
int run_program(const std::string& command);

std::uintptr_t instance_handle();

// What the system cannot tell about an entry stays 0.
struct DirectoryEntry {
    std::string name;
    std::string attributes;
    std::int64_t size = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The entries of a directory, or the entry of a file. Nothing when the path names neither.
std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& path);

// A lock is never waited for. Windows locks a range, always exclusively, and Linux always the whole file.
struct ByteRange {
    std::uint32_t first;
    std::uint32_t last;
};

bool lock(std::FILE* stream, ByteRange range, bool shared);
void unlock(std::FILE* stream, ByteRange range);

// The handle of a shared library, or 0.
std::uintptr_t open_library(const std::string& name);
std::optional<std::uintptr_t> find_variable(std::uintptr_t library, const std::string& name);
std::optional<std::uintptr_t> find_routine(std::uintptr_t library, const std::string& name);

}  // namespace platform
