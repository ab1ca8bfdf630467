// Memory for machine code. It is the process heap's, like every other block, so that HeapFree, HeapReAlloc
// and HeapSize take it, whoever calls them; data-execution prevention is lifted for the pages under each
// block alone. Those may hold other blocks too, which are then executable as well, and stay so once freed:
// executable data is harmless, and a block that reuses pages the heap gave back is made executable anew.
#include <algorithm>

#include "runtime/fatal.h"
#include "runtime/platform.h"

// After the library's headers, some of whose names it defines as macros.
#include <windows.h>

namespace platform {

void* allocate_code_block(std::size_t bytes) {
    void* block = heap_allocate(bytes);
    DWORD former = 0;
    if (block != nullptr &&
        !VirtualProtect(block, std::max<std::size_t>(bytes, 1), PAGE_EXECUTE_READWRITE, &former)) {
        heap_free(block);
        return nullptr;
    }
    return block;
}

void free_code_block(void* block) {
    if (block != nullptr && !HeapFree(GetProcessHeap(), 0, block)) {
        runtime::RTFatal("free: the address is not that of an allocated block");
    }
}

}  // namespace platform
