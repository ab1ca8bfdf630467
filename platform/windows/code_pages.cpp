// Pages that data-execution prevention lets code run in.
#include <windows.h>

#include "runtime/platform.h"

namespace platform {

void* map_code_pages(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
}

void unmap_code_pages(void* pages, std::size_t /*bytes*/) { VirtualFree(pages, 0, MEM_RELEASE); }

}  // namespace platform
