#include <malloc.h>
#include <sys/auxv.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/platform.h"

namespace platform {

void prepare_heap() {
    // One heap that grows upward from the program's own data keeps every block low, the C library's too.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_ARENA_MAX, 1);

    // A loop that makes and drops a large sequence must not hand its pages back and forth.
    constexpr int KEPT_WHEN_FREE = 256 << 20;
    constexpr int GROWTH_STEP = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, KEPT_WHEN_FREE);
    mallopt(M_TOP_PAD, GROWTH_STEP);
}

void* heap_allocate(std::size_t bytes) { return std::malloc(bytes); }
void* heap_resize(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
void heap_free(void* block) { std::free(block); }
std::size_t heap_block_size(void* block) { return malloc_usable_size(block); }

std::uintptr_t stack_floor() {
    // Emulators keep to the usual size whatever the limit says, so we never count on more.
    constexpr rlim_t USUAL_SIZE = 8 << 20;
    rlimit limit{USUAL_SIZE, USUAL_SIZE};
    getrlimit(RLIMIT_STACK, &limit);
    const std::uintptr_t top = getauxval(AT_EXECFN);  // the program's name is the first thing on the stack
    return top - static_cast<std::uintptr_t>(std::min(limit.rlim_cur, USUAL_SIZE));
}

}  // namespace platform
