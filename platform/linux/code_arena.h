// The arena that allocate() and the call-back stubs take their memory from. Machine code may not run in the
// heap, so it has pages of its own, mapped by code_pages.cpp. Its blocks are 16-byte aligned.
#pragma once

#include <cstddef>

namespace platform {

// Pages below 4 GB in which machine code can run, or null. Sizes are multiples of CODE_PAGE_SIZE.
constexpr std::size_t CODE_PAGE_SIZE = 64 * 1024;
void* map_code_pages(std::size_t bytes);
void unmap_code_pages(void* pages, std::size_t bytes);

// Like the C library's realloc, for a block of either the arena or the heap.
void* resize_code_block(void* block, std::size_t bytes);

}  // namespace platform
