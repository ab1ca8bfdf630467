#include "runtime/allocator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "runtime/fatal.h"
#include "runtime/platform.h"

namespace runtime {

bool ql_dll_exists = false;
bool low_on_space = false;
FreeBlock* d_list = nullptr;
std::size_t cache_size = 0;

namespace {

// A checked build gives every block straight back, so that memory checkers see its whole life.
constexpr bool CACHING = !QELM_CHECKED;

constexpr std::size_t CACHE_LIMIT = 2000;
constexpr std::size_t POOLED_BLOCK_WEIGHT = 2;

constexpr std::size_t GRAIN = 8;
constexpr std::array<std::size_t, 14> pool_size = {8,   16,  24,  32,  48,  64,  96,
                                                   128, 192, 256, 384, 512, 768, 1024};
constexpr std::size_t LARGEST_POOLED = pool_size.back();

// For each number of grains, the smallest pool whose blocks hold that much.
constexpr auto pool_map = [] {
    std::array<std::uint8_t, LARGEST_POOLED / GRAIN + 1> map{};
    for (std::size_t grains = 0; grains < map.size(); ++grains) {
        while (pool_size[map[grains]] < grains * GRAIN) ++map[grains];
    }
    return map;
}();

std::array<FreeBlock*, pool_size.size()> pool{};

// Given up when memory runs out, so that the report can still be written.
constexpr std::size_t RESERVE_BYTES = 64 * 1024;
void* reserve = nullptr;

void push(FreeBlock*& list, void* block, std::size_t weight) {
    list = new (block) FreeBlock{list};
    cache_size += weight;
}

void* pop(FreeBlock*& list, std::size_t weight) {
    cache_size -= weight;
    return std::exchange(list, list->next);
}

bool may_cache() { return CACHING && !(ql_dll_exists && cache_size > CACHE_LIMIT); }

// Gives one block of each cache back to the system. It is kept out of line so that the common path of
// fresh_block stays short: inlined there, it cost the trees and vectors benchmarks about 300,000
// instructions each.
[[gnu::noinline]] void Recycle() {
    if (d_list != nullptr) platform::heap_free(pop(d_list, 1));
    for (FreeBlock*& list : pool) {
        if (list != nullptr) platform::heap_free(pop(list, POOLED_BLOCK_WEIGHT));
    }
}

// Empties every cache. Going by the lists rather than by the count, it ends even if the count is wrong.
void Free_All() {
    while (d_list != nullptr) platform::heap_free(pop(d_list, 1));
    for (FreeBlock*& list : pool) {
        while (list != nullptr) platform::heap_free(pop(list, POOLED_BLOCK_WEIGHT));
    }
    cache_size = 0;
}

// Null for a block that an object cannot point to. Once memory has run out, only the report is left to
// be made, and any address will do.
void* if_low(void* block, std::size_t bytes) {
    const std::uint64_t end = std::uint64_t{reinterpret_cast<std::uintptr_t>(block)} + bytes;
    if (block == nullptr || end <= UINT32_MAX || low_on_space) return block;
    platform::heap_free(block);
    return nullptr;
}

[[noreturn]] void give_up() {
    low_on_space = true;
    platform::heap_free(std::exchange(reserve, nullptr));
    SpaceMessage();
}

[[gnu::cold]] void* Out_Of_Space(std::size_t bytes) {
    Free_All();
    void* block = if_low(platform::heap_allocate(bytes), bytes);
    if (block == nullptr) give_up();
    return block;
}

void* system_allocate(std::size_t bytes) {
    void* block = if_low(platform::heap_allocate(bytes), bytes);
    return block != nullptr ? block : Out_Of_Space(bytes);
}

[[gnu::noinline]] void* fresh_block(std::size_t bytes) {
    if (cache_size > CACHE_LIMIT) Recycle();
    return system_allocate(bytes);
}

void free_double(object d) {
    if (may_cache()) {
        push(d_list, double_block(d), 1);
    } else {
        platform::heap_free(double_block(d));
    }
}

// Walks nested sequences without recursion or extra memory: while a dead block's elements are being
// released, its count holds the enclosing dead sequence and its length the place to go on from there.
[[gnu::noinline]] void free_sequence(object s) {
    using Position = LowPointer<object>;
    SequenceBlock* block = sequence_block(s);
    object* next = block->begin();
    for (;;) {
        const object x = *next++;
        if (is_integer(x)) continue;
        if (x == NOVALUE_WORD) {
            const object parent = block->ref;
            next = std::bit_cast<Position>(block->length);
            QFree(block);
            if (parent == 0) return;
            block = sequence_block(parent);
        } else if (--ref_count(x) == 0) {
            if (is_atom(x)) {
                free_double(x);
                continue;
            }
            const object parent = to_object(block);
            block = sequence_block(x);
            block->ref = parent;
            block->length = std::bit_cast<std::int32_t>(Position(next));
            next = block->begin();
        }
    }
}

}  // namespace

void InitQMalloc() {
    platform::prepare_heap();
    reserve = platform::heap_allocate(RESERVE_BYTES);
}

void* QMalloc(std::size_t bytes) {
    if (!CACHING || bytes > LARGEST_POOLED) return fresh_block(bytes);
    const std::size_t index = pool_map[(bytes + GRAIN - 1) / GRAIN];
    return pool[index] != nullptr ? pop(pool[index], POOLED_BLOCK_WEIGHT) : fresh_block(pool_size[index]);
}

void QFree(void* block) {
    const std::size_t bytes = platform::heap_block_size(block);
    if (bytes > LARGEST_POOLED || !may_cache()) return platform::heap_free(block);
    std::size_t index = pool_map[bytes / GRAIN];
    if (pool_size[index] > bytes) --index;
    push(pool[index], block, POOLED_BLOCK_WEIGHT);
}

void* QRealloc(void* block, std::size_t bytes) {
    const std::size_t held = platform::heap_block_size(block);
    if (bytes <= held) return block;
    if (bytes > LARGEST_POOLED) {
        if (void* resized = platform::heap_resize(block, bytes)) {
            if (if_low(resized, bytes) == nullptr) give_up();
            return resized;
        }
    }
    void* larger = std::memcpy(QMalloc(bytes), block, held);
    QFree(block);
    return larger;
}

void SpaceMessage() { RTFatal("Your program has run out of memory.\nOne moment please..."); }

void de_reference(object counted) {
    if (is_atom(counted)) {
        free_double(counted);
    } else {
        free_sequence(counted);
    }
}

DoubleBlock* fresh_double_block() { return static_cast<DoubleBlock*>(fresh_block(sizeof(DoubleBlock))); }

std::size_t sequence_bytes(std::int64_t slots) {
    if (slots > MAX_SEQUENCE_LENGTH) SpaceMessage();
    return sizeof(SequenceBlock) + (static_cast<std::size_t>(slots) + 1) * sizeof(object);
}

SequenceBlock* NewS1(std::int64_t n) {
    auto* block = static_cast<SequenceBlock*>(QMalloc(sequence_bytes(n)));
    block->base = first_slot(block) - 1;
    block->length = static_cast<std::int32_t>(n);
    block->ref = 1;
    block->postfill = 0;
    first_slot(block)[n] = NOVALUE_WORD;
    return block;
}

object NewString(std::string_view text) {
    SequenceBlock* block = NewS1(std::ssize(text));
    std::ranges::transform(text, block->begin(), [](unsigned char c) { return c; });
    return to_object(block);
}

object make_sequence(std::span<const object> items) {
    SequenceBlock* block = NewS1(std::ssize(items));
    std::ranges::copy(items, block->begin());
    return to_object(block);
}

object* copy_elements(std::span<const object> from, object* to) {
    // Most long sequences hold only integers, and a loop without branches copies those several at a time.
    object counted = 0;
    for (const object x : from) {
        *to++ = x;
        counted |= is_counted(x) ? 1 : 0;
    }
    if (counted != 0) {
        for (const object x : from) Ref(x);
    }
    return to;
}

SequenceBlock* SequenceCopy(SequenceBlock* shared) {
    SequenceBlock* copy = NewS1(shared->length);
    copy_elements(*shared, copy->begin());
    DeRef1(to_object(shared));
    return copy;
}

}  // namespace runtime

// The C++ library shares the low heap and its way of failing. A memory checker replaces these functions
// by name, so they must stay calls.
[[gnu::noinline]] void* operator new(std::size_t bytes) { return runtime::system_allocate(bytes); }
[[gnu::noinline]] void operator delete(void* block) noexcept { platform::heap_free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { platform::heap_free(block); }
