// Executable pages. They go below the program while there is room, because an address there is an integer
// to a Qelm program, and then downward from 4 GB, which leaves the heap as much room to grow as can be.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>

#include "code_arena.h"

extern "C" char __executable_start;

namespace platform {
namespace {

constexpr std::uint64_t LOWEST_ADDRESS = 1024 * 1024;  // small wrong addresses still fault
constexpr std::uint64_t ADDRESS_LIMIT = (std::uint64_t{1} << 32) - CODE_PAGE_SIZE;
constexpr bool ALL_MEMORY_IS_LOW = sizeof(void*) == sizeof(std::uint32_t);

std::map<std::uint64_t, std::size_t, std::greater<>> mapped;  // sizes by start, the highest first

std::uint64_t address_of(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// The system takes the address as a wish, so nothing that is there already can be overwritten.
void* map_near(std::uint64_t address, std::size_t bytes) {
    void* pages = mmap(reinterpret_cast<void*>(address), bytes, PROT_READ | PROT_WRITE | PROT_EXEC,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    if (!ALL_MEMORY_IS_LOW && address_of(pages) + bytes > ADDRESS_LIMIT) {
        munmap(pages, bytes);
        return nullptr;
    }
    mapped[address_of(pages)] = bytes;
    return pages;
}

// Takes the highest gap that is wide enough.
void* map_between(std::uint64_t floor, std::uint64_t ceiling, std::size_t bytes) {
    for (auto next = mapped.upper_bound(ceiling); next != mapped.end(); ++next) {
        const auto [start, size] = *next;
        if (start + size + bytes <= ceiling) break;
        ceiling = start;
    }
    return floor + bytes <= ceiling ? map_near(ceiling - bytes, bytes) : nullptr;
}

}  // namespace

void* map_code_pages(std::size_t bytes) {
    if (void* pages = map_between(LOWEST_ADDRESS, address_of(&__executable_start), bytes)) return pages;
    return ALL_MEMORY_IS_LOW ? map_near(0, bytes) : map_between(address_of(sbrk(0)), ADDRESS_LIMIT, bytes);
}

void unmap_code_pages(void* pages, std::size_t bytes) {
    munmap(pages, bytes);
    mapped.erase(address_of(pages));
}

}  // namespace platform
