/*
 * Checks the allocator of memory for machine code: blocks aligned to 16 bytes that do not overlap,
 * reuse of freed memory, the 4 GB limit and two kinds of wrong free.
 */
#include "platform/linux/code_arena.h"

#include <algorithm>
#include <vector>

#include "runtime/platform.h"
#include "tests/unit/support.h"

using namespace platform;

namespace {

constexpr std::size_t MEGABYTE = 1 << 20;

std::uint64_t address_of(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

TEST(CodeArena, BlocksAreAlignedAndDoNotOverlap) {
    std::vector<std::span<char>> blocks;
    for (int round = 0; round < 6; ++round) {
        for (const std::size_t size : {0, 1, 16, 17, 48, 256, 257, 5000, 262144, 262145}) {
            blocks.emplace_back(static_cast<char*>(allocate_code_block(size)), size);
            EXPECT_EQ(address_of(blocks.back().data()) % 16, 0U);
            // Each block is filled with its own number, 1 to 60, which fits a char; an overlap
            // would show as a wrong count below.
            std::ranges::fill(blocks.back(), blocks.size());
        }
    }
    for (char mark = 0; const auto block : blocks) {
        EXPECT_EQ(std::ranges::count(block, ++mark), std::ssize(block));
        free_code_block(block.data());
    }
}

TEST(CodeArena, FreedMemoryIsReused) {
    void* small = allocate_code_block(40);
    free_code_block(small);
    EXPECT_EQ(allocate_code_block(33), small);

    for (int i = 0; i < 30; ++i) {
        // Thirty times 200 MB would not fit below 4 GB without reuse.
        void* large = allocate_code_block(200 * MEGABYTE);
        ASSERT_NE(large, nullptr);
        free_code_block(large);
    }
}

TEST(CodeArena, RefusesWhatDoesNotFitBelow4GB) {
    constexpr std::size_t SIZE = 500 * MEGABYTE;
    std::vector<void*> blocks;
    // A null result ends the loop; what was given must end at or below 4 GB.
    while (void* block = allocate_code_block(SIZE)) {
        ASSERT_LE(address_of(block) + SIZE, std::uint64_t{1} << 32);
        blocks.push_back(block);
    }
    EXPECT_GE(blocks.size(), 3U);
    std::ranges::for_each(blocks, free_code_block);
}

TEST(CodeArena, FreeingWhatIsNotABlockIsFatal) {
    auto* block = static_cast<char*>(allocate_code_block(64));
    // The block is still in use here, so what is refused is an address inside it; below, it is one
    // already freed.
    EXPECT_FATAL(free_code_block(block + 16), "free: the address is not that of an allocated block");
    free_code_block(block);
    EXPECT_FATAL(free_code_block(block), "free: the address is not that of an allocated block");
}

}  // namespace
