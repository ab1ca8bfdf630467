// The memory behind objects. Every block is a block of the system's heap, so a shared library may make or
// release one itself. Small blocks that we release wait in size pools for the next request, and doubles,
// the commonest of all, in a list of their own. Nothing here returns null: when memory cannot be had, or
// only above 4 GB, the run ends. The same holds for the C++ library's `new`.
#pragma once

#include <initializer_list>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

constexpr std::int32_t MAX_SEQUENCE_LENGTH = 1073741800;

extern bool ql_dll_exists;  // foreign code handles objects, so the caches are kept small
extern bool low_on_space;   // memory has run out

void InitQMalloc();
void* QMalloc(std::size_t bytes);
void* QRealloc(void* block, std::size_t bytes);
void QFree(void* block);

[[noreturn]] void SpaceMessage();

struct FreeBlock {
    FreeBlock* next;
};

extern FreeBlock* d_list;
extern std::size_t cache_size;  // 1 for each waiting double, 2 for each block in a pool

DoubleBlock* fresh_double_block();

QELM_INLINE object NewDouble(double value) {
    DoubleBlock* block = nullptr;
    if (d_list != nullptr) [[likely]] {
        block = reinterpret_cast<DoubleBlock*>(std::exchange(d_list, d_list->next));
        --cache_size;
    } else {
        block = fresh_double_block();
    }
    block->value = value;
    block->ref = 1;
    return to_object(block);
}

// An integer where n fits one, else a double.
QELM_INLINE object make_atom(std::int64_t n) {
    return fits_integer(n) ? static_cast<object>(n) : NewDouble(static_cast<double>(n));
}

inline object make_atom32(std::uint32_t n) { return make_atom(n); }

// The integer that a double equals, or the same double when there is none. No count changes.
inline object DoubleToInt(object d) {
    const double value = double_block(d)->value;
    if (!(value >= MININT && value <= MAXINT)) return d;
    const auto whole = static_cast<object>(value);
    return whole == value ? whole : d;
}

// What the type `integer` accepts: an integer, or a double that equals one.
inline bool is_integer_valued(object x) {
    return is_integer(x) || (is_double(x) && is_integer(DoubleToInt(x)));
}

// The bytes of a sequence block with this many slots. Too many end the run.
std::size_t sequence_bytes(std::int64_t slots);

// Where a block's slots begin, which is at element 1 unless there is room in front.
inline object* first_slot(SequenceBlock* block) { return reinterpret_cast<object*>(block + 1); }

// A block of n elements, which the caller must all set.
SequenceBlock* NewS1(std::int64_t n);

// The bytes of the text as elements 0..255.
object NewString(std::string_view text);

// Takes over the elements' references.
object make_sequence(std::span<const object> items);
inline object make_sequence(std::initializer_list<object> items) {
    return make_sequence(std::span(items.begin(), items.size()));
}

// Copies elements into unset slots, taking a reference to each. Returns the slot after the last.
object* copy_elements(std::span<const object> from, object* to);

// A private copy of a shared block. Takes over one reference to the original.
SequenceBlock* SequenceCopy(SequenceBlock* shared);

// The block of the sequence in this place, after giving the place its own copy if it had to share.
inline SequenceBlock* unshared(object& place) {
    if (ref_count(place) != 1) place = to_object(SequenceCopy(sequence_block(place)));
    return sequence_block(place);
}

}  // namespace runtime
