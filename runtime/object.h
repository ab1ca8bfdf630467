// Every Qelm value is one 32-bit word, the object:
//
//     0xC0000000 .. 0x3FFFFFFF   an integer; the word is the value
//     0x80000000 .. 0x9FFFFFFF   a sequence; the low 29 bits are its block's address / 8
//     0xA0000000 .. 0xBFFFFFFE   a double, likewise
//     0xBFFFFFFF                 NOVALUE_WORD, which is no value at all
//
// Read as signed numbers the kinds lie in a row, so each test is a single comparison. Blocks live below
// 4 GB on every processor, and shared libraries see them as they are laid out here.
//
// Ownership: blocks are reference-counted. A function that returns an object hands one reference to its
// caller; a function that takes an object only borrows it, unless its comment says that it takes it over.
// A block whose count is 1 may be changed in place by its holder; a shared one is copied first.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// For what must never cost a call, even on a path that the compiler takes to be rare.
#define QELM_INLINE [[gnu::always_inline]] inline

namespace runtime {

using object = std::int32_t;

constexpr object MININT = -0x40000000;
constexpr object MAXINT = 0x3FFFFFFF;
constexpr object NOVALUE_WORD = MININT - 1;

constexpr std::uint32_t SEQUENCE_TAG = 0x80000000;
constexpr std::uint32_t DOUBLE_TAG = 0xA0000000;
constexpr int BLOCK_ALIGNMENT_BITS = 3;

constexpr bool is_integer(object x) { return x > NOVALUE_WORD; }
constexpr bool is_counted(object x) { return x < NOVALUE_WORD; }
constexpr bool is_atom(object x) { return x >= static_cast<object>(DOUBLE_TAG); }
constexpr bool is_sequence(object x) { return !is_atom(x); }
constexpr bool is_double(object x) { return is_atom(x) && is_counted(x); }
constexpr bool fits_integer(std::signed_integral auto n) { return n >= MININT && n <= MAXINT; }

// A pointer into the low 4 GB that takes 32 bits on every processor.
template <typename T>
class LowPointer {
public:
    LowPointer() = default;
    LowPointer(T* pointer) : address(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer))) {}
    operator T*() const { return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address)); }
    T* operator->() const { return *this; }

private:
    std::uint32_t address;
};

#pragma pack(push, 4)
struct DoubleBlock {
    double value;
    std::int32_t ref;
};
#pragma pack(pop)

// The elements follow the block, possibly after some free slots, and NOVALUE_WORD follows the elements.
struct SequenceBlock {
    LowPointer<object> base;  // base[1] is element 1
    std::int32_t length;
    std::int32_t ref;
    std::int32_t postfill;  // free slots after the last element

    object* begin() const { return base + 1; }
    object* end() const { return begin() + length; }
};

static_assert(sizeof(DoubleBlock) == 12 && sizeof(SequenceBlock) == 16);
static_assert(offsetof(DoubleBlock, ref) == offsetof(SequenceBlock, ref));

template <typename Block>
Block* block_of(object x) {
    const std::uint32_t address = static_cast<std::uint32_t>(x) << BLOCK_ALIGNMENT_BITS;
    return reinterpret_cast<Block*>(static_cast<std::uintptr_t>(address));
}

inline object tagged(const void* block, std::uint32_t tag) {
    return static_cast<object>((reinterpret_cast<std::uintptr_t>(block) >> BLOCK_ALIGNMENT_BITS) | tag);
}

inline SequenceBlock* sequence_block(object s) { return block_of<SequenceBlock>(s); }
inline DoubleBlock* double_block(object d) { return block_of<DoubleBlock>(d); }
inline object to_object(const SequenceBlock* block) { return tagged(block, SEQUENCE_TAG); }
inline object to_object(const DoubleBlock* block) { return tagged(block, DOUBLE_TAG); }

inline std::int32_t length(object s) { return sequence_block(s)->length; }

// The elements of a sequence, counted from 0.
inline std::span<object> elements(object s) {
    return {sequence_block(s)->begin(), static_cast<std::size_t>(length(s))};
}

// The value of an atom of either kind.
QELM_INLINE double number(object atom) { return is_integer(atom) ? atom : double_block(atom)->value; }

inline std::int32_t& ref_count(object counted) {
    return block_of<std::int32_t>(counted)[offsetof(SequenceBlock, ref) / sizeof(std::int32_t)];
}

// Releases a block whose count has just reached 0, and everything that only it held.
void de_reference(object counted);

// Takes one more reference to x, and returns x.
QELM_INLINE object Ref(object x) {
    if (is_counted(x)) ++ref_count(x);
    return x;
}

QELM_INLINE void DeRef1(object x) {
    if (is_counted(x) && --ref_count(x) == 0) de_reference(x);
}

// Puts x into a variable or an element and releases what was there. Takes over x's reference.
QELM_INLINE void store(object& place, object x) { DeRef1(std::exchange(place, x)); }

// Holds one reference until the end of its scope.
class Owned {
public:
    explicit Owned(object taken_over) : value(taken_over) {}
    Owned(Owned&& other) noexcept : value(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        store(value, other.release());
        return *this;
    }
    ~Owned() { DeRef1(value); }

    operator object() const { return value; }
    object release() { return std::exchange(value, 0); }

private:
    object value;
};

}  // namespace runtime
