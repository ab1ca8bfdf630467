/*
 * Finishes the element reads and writes that the inline functions of subscripts.h cannot settle
 * with their quick test, and hands back a borrowed element or the place to write to.
 */
#include "executor/subscripts.h"

#include "executor/bounds.h"

namespace executor {

// A path's copy may go on sharing with its original, which nothing reads before the copy replaces it.
bool may_change_in_place(Pc pc, const object& holder) {
    // One reference means that the holder is alone. Two may be the holder and the variable that
    // its path replaces after the store; with more, the sequence must be copied.
    if (ref_count(holder) != 2) return ref_count(holder) == 1;
    const Opcode opcode = opcode_at(pc);
    if (opcode != PASSIGN_SUBS && opcode != PASSIGN_SLICE) return false;
    const SubscriptPath& path = pc[1].path();
    return &holder == &path.root->value && path.original != nullptr && path.original->value == holder;
}

[[gnu::noinline]] object checked_element(Pc pc, object x, object k) {
    if (is_atom(x)) subscripted_an_atom(pc);
    if (is_sequence(k)) RTFatal(pc, "subscript must be an atom\n(reading an element of a sequence)");
    return sequence_block(x)->base[checked_index(pc, x, k, READING)];
}

[[gnu::noinline]] object& checked_place(Pc pc, object& holder, object k) {
    const std::int32_t index = lhs_check_subs(pc, holder, k);
    return (may_change_in_place(pc, holder) ? sequence_block(holder) : unshared(holder))->base[index];
}

void last_subscript_is_no_atom(Pc pc) {
    RTFatal(pc, "subscript must be an atom\n(assigning to subscript of a sequence)");
}

[[gnu::cold]] object element_by_list(Pc pc, object x, object subscripts) {
    // With {2, 3} this reads x[2] and then element 3 of that; an empty list gives x itself.
    for (const object k : elements(subscripts)) x = element(pc, x, k);
    return x;
}

}  // namespace executor
