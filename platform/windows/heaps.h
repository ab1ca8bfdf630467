// What the memory of allocate() and the library's substitutes for the C library's free and realloc share.
#pragma once

#include <cstddef>

namespace platform {

// Lifts data-execution prevention for the pages under the bytes.
bool make_executable(void* block, std::size_t bytes);

// Whether the C library keeps a heap of its own and the block is one of it. Null counts as one there, since
// the C library's free and realloc take it.
bool is_c_library_block(void* block);
void free_c_library_block(void* block);

}  // namespace platform
