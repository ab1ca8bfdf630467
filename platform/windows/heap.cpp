#include <windows.h>

#include "runtime/platform.h"

namespace platform {

// A 32-bit process has nothing but low addresses.
void prepare_heap() {}

void* heap_allocate(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }
void* heap_resize(void* block, std::size_t bytes) { return HeapReAlloc(GetProcessHeap(), 0, block, bytes); }
void heap_free(void* block) { HeapFree(GetProcessHeap(), 0, block); }
std::size_t heap_block_size(void* block) { return HeapSize(GetProcessHeap(), 0, block); }

std::uintptr_t stack_floor() {
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(&region, &region, sizeof region);
    return reinterpret_cast<std::uintptr_t>(region.AllocationBase);
}

}  // namespace platform
