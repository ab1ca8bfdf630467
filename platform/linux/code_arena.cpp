// The arena is a set of regions, each cut into blocks of one size. Small blocks share a region and are
// reused when they are freed; a large block is a region by itself, and goes back to the system. All the
// book-keeping is outside the regions, where a stray poke cannot reach it.
#include "code_arena.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "runtime/fatal.h"
#include "runtime/object.h"
#include "runtime/platform.h"

namespace platform {
namespace {

constexpr std::size_t ALIGNMENT = 16;
constexpr std::size_t LARGEST_FINE_SIZE = 256;  // above this, small sizes are powers of two
constexpr std::size_t LARGEST_SMALL_SIZE = 256 * 1024;
constexpr std::size_t SHARED_REGION_SIZE = 1024 * 1024;
constexpr std::size_t LARGEST_SIZE = std::numeric_limits<std::int32_t>::max();

struct Region {
    char* start;
    std::size_t bytes;
    std::size_t block_size;
    std::vector<bool> in_use;  // for each block that has been cut so far

    bool has_room() const { return (in_use.size() + 1) * block_size <= bytes; }
    std::size_t index_of(const char* block) const { return (block - start) / block_size; }
};

struct SizeClass {
    Region* newest = nullptr;
    std::vector<runtime::LowPointer<char>> freed;
};

std::map<const void*, Region, std::greater<>> regions;  // by start, the highest first
std::map<std::size_t, SizeClass> size_classes;

std::size_t round_up(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

Region* new_region(std::size_t bytes, std::size_t block_size) {
    auto* start = static_cast<char*>(map_code_pages(bytes));
    if (start == nullptr) return nullptr;
    return &(regions[start] = Region{start, bytes, block_size, {}});
}

Region* region_of(const void* address) {
    const auto below = regions.lower_bound(address);
    if (below == regions.end()) return nullptr;
    Region& region = below->second;
    return std::less<const void*>()(address, region.start + region.bytes) ? &region : nullptr;
}

char* cut_block(Region* region) {
    if (region == nullptr) return nullptr;
    region->in_use.push_back(true);
    return region->start + (region->in_use.size() - 1) * region->block_size;
}

char* allocate_small(std::size_t block_size) {
    auto& [newest, freed] = size_classes[block_size];
    if (freed.empty()) {
        if (newest == nullptr || !newest->has_room()) newest = new_region(SHARED_REGION_SIZE, block_size);
        return cut_block(newest);
    }
    char* block = freed.back();
    freed.pop_back();
    Region* region = region_of(block);
    region->in_use[region->index_of(block)] = true;
    return block;
}

void release(Region& region, char* block) {
    const std::size_t index = region.index_of(block);
    const bool allocated = index < region.in_use.size() && region.in_use[index];
    if (!allocated || block != region.start + index * region.block_size) {
        runtime::RTFatal("free: the address is not that of an allocated block");
    }
    if (region.block_size <= LARGEST_SMALL_SIZE) {
        region.in_use[index] = false;
        size_classes[region.block_size].freed.push_back(block);
    } else {
        unmap_code_pages(block, region.bytes);
        regions.erase(block);
    }
}

}  // namespace

void* allocate_code_block(std::size_t bytes) {
    if (bytes <= LARGEST_FINE_SIZE) return allocate_small(round_up(std::max(bytes, ALIGNMENT), ALIGNMENT));
    if (bytes <= LARGEST_SMALL_SIZE) return allocate_small(std::bit_ceil(bytes));
    if (bytes > LARGEST_SIZE) return nullptr;
    const std::size_t size = round_up(bytes, CODE_PAGE_SIZE);
    return cut_block(new_region(size, size));
}

void free_code_block(void* block) {
    if (Region* region = region_of(block)) {
        release(*region, static_cast<char*>(block));
    } else if (block != nullptr) {
        heap_free(block);
    }
}

void* resize_code_block(void* block, std::size_t bytes) {
    Region* region = region_of(block);
    if (region == nullptr) return heap_resize(block, bytes);
    if (bytes <= region->block_size) return block;
    void* larger = allocate_code_block(bytes);
    if (larger == nullptr) return nullptr;
    std::memcpy(larger, block, region->block_size);
    release(*region, static_cast<char*>(block));
    return larger;
}

}  // namespace platform
