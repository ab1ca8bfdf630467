// The memory of allocate() and of the call-back stubs. Machine code must be able to run in it, which it may
// not in the heap, so it has pages of its own. Its blocks are 16-byte aligned and lie below 4 GB.
#pragma once

#include <cstddef>

namespace runtime {

// Null when the memory cannot be had.
void* arena_allocate(std::size_t bytes);

// Like the C library's free and realloc, for a block of either the arena or the heap.
void free_any_block(void* block);
void* resize_any_block(void* block, std::size_t bytes);

}  // namespace runtime
