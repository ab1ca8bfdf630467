/*
 * Grows, joins, repeats and cuts sequences, either inside the block that the target already holds
 * or in a new block that replaces it. Working in place needs the target to be the one holder of
 * the operand; the free slots before and after the elements then take up the change. extend and
 * extend_front hand out unset slots that the length already counts, so their callers fill them at
 * once. On the copying path the new block is filled before store lets the old value go, because an
 * operand may be that value.
 */
#include "runtime/sequences.h"

#include <algorithm>
#include <string>

#include "runtime/allocator.h"
#include "runtime/fatal.h"

namespace runtime {
namespace {

// Working in place pays only while the part that stays is at least about this fraction of the whole.
constexpr std::int64_t WORTH_KEEPING = 8;

// The free slots that a growing sequence of this length is given, so that it grows geometrically.
std::int64_t spare_slots(std::int64_t length) {
    // A length of 100 gets 28 free slots. Near the limit it gets what is left up to
    // MAX_SEQUENCE_LENGTH, and from there on none.
    return std::clamp<std::int64_t>(MAX_SEQUENCE_LENGTH - length, 0, length / 4 + 3);
}

bool is_sole_holder(const object* target, object s) {
    // With a count of 1 the only reference is the target's own, so no other variable sees a change
    // made in place.
    return *target == s && is_sequence(s) && ref_count(s) == 1;
}

std::int64_t room_in_front(SequenceBlock* block) { return block->begin() - first_slot(block); }

void set_length(SequenceBlock* block, std::int64_t length) {
    // Length and postfill keep their sum: 10 elements with 5 free slots become 12 with 3.
    // Lengthening therefore needs enough postfill beforehand.
    block->postfill += block->length - static_cast<std::int32_t>(length);
    block->length = static_cast<std::int32_t>(length);
    *block->end() = NOVALUE_WORD;
}

// A block of `length` unset elements with free slots before and after them.
SequenceBlock* roomy_block(std::int64_t before, std::int64_t length, std::int64_t after) {
    // NewS1 counts every slot as an element. Moving base and cutting length turns the first ones
    // into room in front, and set_length turns the last ones into postfill: for 3, 5 and 2 slots
    // the length goes from 10 to 7 to 5.
    SequenceBlock* block = NewS1(before + length + after);
    block->base = block->base + before;
    block->length -= static_cast<std::int32_t>(before);
    set_length(block, length);
    return block;
}

[[gnu::noinline]] SequenceBlock* enlarge(SequenceBlock* block, std::int64_t count) {
    const std::int64_t before = room_in_front(block);
    const std::int64_t after = count + spare_slots(block->length);
    // The block may move, and base points into it, so the room in front is measured before this
    // call and base is set anew after it, one slot before the first element.
    block = static_cast<SequenceBlock*>(QRealloc(block, sequence_bytes(before + block->length + after)));
    block->base = first_slot(block) + before - 1;
    block->postfill = static_cast<std::int32_t>(after);
    return block;
}

// Lengthens the unshared sequence in *target, and returns the first of its new, unset elements.
object* extend(object* target, std::int64_t count) {
    SequenceBlock* block = sequence_block(*target);
    if (block->postfill < count) {
        block = enlarge(block, count);
        *target = to_object(block);
    }
    object* added = block->end();
    set_length(block, block->length + count);
    return added;
}

// *target := s after `count` unset elements, the first of which is returned.
object* extend_front(object* target, object s, std::int64_t count) {
    SequenceBlock* block = sequence_block(s);
    if (is_sole_holder(target, s) && room_in_front(block) >= count) {
        block->base = block->base - count;
        block->length += static_cast<std::int32_t>(count);
        return block->begin();
    }
    // All spare slots go in front: one prepend to 100 elements leaves 28 free, enough for 28 more
    // while the target stays the sole holder.
    block = roomy_block(spare_slots(length(s)), length(s) + count, 0);
    copy_elements(elements(s), block->begin() + count);
    store(*target, to_object(block));
    return block->begin();
}

void copy_pieces(std::span<const object> last_first, object* to) {
    for (auto piece = last_first.rbegin(); piece != last_first.rend(); ++piece) {
        if (is_sequence(*piece)) {
            to = copy_elements(elements(*piece), to);
        } else {
            *to++ = Ref(*piece);
        }
    }
}

// Whether the target's sequence is most of the result, and the other pieces can be added to it in place.
bool can_grow(const object* target, object s, std::span<const object> others, std::int64_t total) {
    // A sequence of 90 in a total of 100 is grown, as 90 > 80; one of 80 in a total of 90 is not.
    return is_sole_holder(target, s) && length(s) > WORTH_KEEPING * (total - length(s)) &&
           std::ranges::find(others, s) == others.end();
}

std::int32_t repetition_count(object count) {
    if (is_sequence(count)) RTFatal("repetition count must be an atom");
    const double n = number(count);
    if (n > MAXINT) RTFatal("repetition count is too large");
    // Written this way round, the test refuses a NaN too. A fraction is cut off afterwards, so 2.9
    // gives 2.
    if (!(n >= 0)) RTFatal("repetition count must not be negative");
    return static_cast<std::int32_t>(n);
}

}  // namespace

void Append(object* target, object s, object x) {
    if (is_sole_holder(target, s)) {
        *extend(target, 1) = x;
        return;
    }
    SequenceBlock* block = roomy_block(0, length(s) + 1, spare_slots(length(s)));
    *copy_elements(elements(s), block->begin()) = x;
    store(*target, to_object(block));
}

void Prepend(object* target, object s, object x) { *extend_front(target, s, 1) = x; }

void Concat(object* target, object a, object b) {
    const object pieces[] = {b, a};
    Concat_N(target, pieces);
}

void Concat_N(object* target, std::span<const object> pieces) {
    std::int64_t total = 0;
    for (const object piece : pieces) total += piece_length(piece);

    if (!pieces.empty()) {
        const object first = pieces.back();
        const auto after_first = pieces.first(pieces.size() - 1);
        if (can_grow(target, first, after_first, total)) {
            return copy_pieces(after_first, extend(target, total - length(first)));
        }
        const object last = pieces.front();
        const auto before_last = pieces.subspan(1);
        if (can_grow(target, last, before_last, total)) {
            return copy_pieces(before_last, extend_front(target, last, total - length(last)));
        }
    }
    SequenceBlock* block = NewS1(total);
    copy_pieces(pieces, block->begin());
    store(*target, to_object(block));
}

object Repeat(object x, object count) {
    const std::int32_t n = repetition_count(count);
    SequenceBlock* block = NewS1(n);
    std::fill_n(block->begin(), n, x);
    if (is_counted(x)) ref_count(x) += n;
    return to_object(block);
}

void RHS_Slice(object* target, object s, std::int32_t start, std::int32_t end) {
    SequenceBlock* block = sequence_block(s);
    const std::int64_t n = end - start + 1;
    const std::span<object> kept(block->base + start, static_cast<std::size_t>(n));

    // Room in front counts as waste, postfill does not. With 100 elements and no room in front, a
    // slice of 12 stays in place, as 100 < 104, while one of 11 is copied.
    if (is_sole_holder(target, s) && room_in_front(block) + block->length < WORTH_KEEPING * (n + 1)) {
        for (const object x : std::span(block->begin(), kept.data())) DeRef1(x);
        for (const object x : std::span(kept.data() + n, block->end())) DeRef1(x);
        block->base = kept.data() - 1;
        // For the slice 3..8 of 10 elements, base has moved by 2 and length becomes 8; set_length
        // then cuts it to 6 and adds 2 to postfill.
        block->length -= start - 1;
        set_length(block, n);
        return;
    }
    SequenceBlock* slice = NewS1(n);
    copy_elements(kept, slice->begin());
    store(*target, to_object(slice));
}

void AssignSlice(object* target, std::int32_t start, std::int32_t end, object v) {
    const std::int32_t n = end - start + 1;
    if (is_sequence(v) && length(v) != n) {
        RTFatal("lengths do not match on assignment to slice (" + std::to_string(n) +
                " != " + std::to_string(length(v)) + ")");
    }
    object* slice = unshared(*target)->base + start;
    if (is_sequence(v)) {
        for (const object x : elements(v)) store(*slice++, Ref(x));
    } else {
        for (std::int32_t i = 0; i < n; ++i) store(slice[i], Ref(v));
    }
}

}  // namespace runtime
