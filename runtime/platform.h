// What the library needs from the operating system. The build chooses the folder under platform/ that
// supplies these functions and the constants of platform_values.h.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace platform
