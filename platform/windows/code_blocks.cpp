// Memory for machine code. It is the process heap's, like every other block, so that HeapFree, HeapReAlloc
// and HeapSize take it, whoever calls them; data-execution prevention is lifted for the pages under each
// block alone. Those may hold other blocks too, which are then executable as well, and stay so once freed:
// executable data is harmless, and a block that reuses pages the heap gave back is made executable anew.
#include <algorithm>

#include "heaps.h"
#include "runtime/fatal.h"
#include "runtime/platform.h"

// After the library's headers, some of whose names it defines as macros.
#include <windows.h>

namespace platform {

bool make_executable(void* block, std::size_t bytes) {
    DWORD former = 0;
    return VirtualProtect(block, std::max<std::size_t>(bytes, 1), PAGE_EXECUTE_READWRITE, &former);
}

void* allocate_code_block(std::size_t bytes) {
    void* block = heap_allocate(bytes);
    if (block != nullptr && !make_executable(block, bytes)) {
        heap_free(block);
        return nullptr;
    }
    return block;
}

// HeapFree refuses what is not a block under Wine, but Windows may end the process for it without a word.
void free_code_block(void* block) {
    const HANDLE heap = GetProcessHeap();
    if (is_c_library_block(block)) {
        free_c_library_block(block);
    } else if (block != nullptr && !(HeapValidate(heap, 0, block) && HeapFree(heap, 0, block))) {
        runtime::RTFatal("free: the address is not that of an allocated block");
    }
}

}  // namespace platform
