// The handlers that read and assign single elements, at any depth.
#pragma once

#include "executor/checks.h"

namespace executor {

// The common case: x is a sequence, and k an integer within it. No other word passes as k.
QELM_INLINE bool is_plain_subscript(object x, object k) {
    return usually(is_sequence(x)) &&
           usually(static_cast<std::uint32_t>(k) - 1 < static_cast<std::uint32_t>(length(x)));
}

// Whether the assignment at pc may change this holder's sequence where it lies.
bool may_change_in_place(Pc pc, const object& holder);

// Subscripts that are doubles, shared sequences, and all the errors.
object checked_element(Pc pc, object x, object k);
object& checked_place(Pc pc, object& holder, object k);

[[noreturn, gnu::cold]] void last_subscript_is_no_atom(Pc pc);

// x[k], borrowed.
QELM_INLINE object element(Pc pc, object x, object k) {
    if (is_plain_subscript(x, k)) return sequence_block(x)->base[k];
    return checked_element(pc, x, k);
}

// holder[k], ready to be changed: the holder gets a copy of a sequence that others can see.
QELM_INLINE object& place_of(Pc pc, object& holder, object k) {
    if (is_plain_subscript(holder, k) && usually(ref_count(holder) == 1))
        return sequence_block(holder)->base[k];
    return checked_place(pc, holder, k);
}

// The first operand of an assigning instruction is a variable, or in the P forms a path.
enum class Target { VARIABLE, PATH };

template <Target kind>
QELM_INLINE object var_subs(Pc pc) {
    if (kind == Target::VARIABLE) return pc[1].value();
    object x = pc[1].path().root->value;
    for (const Slot& subscript : pc[1].path().subscripts) x = element(pc, x, subscript.value);
    return x;
}

template <Target kind>
QELM_INLINE object& target_place(Pc pc) {
    if (kind == Target::VARIABLE) return pc[1].value();
    object* place = &pc[1].path().root->value;
    for (const Slot& subscript : pc[1].path().subscripts) place = &place_of(pc, *place, subscript.value);
    return *place;
}

// Gives the target an element of a sequence that something else keeps alive.
template <Check check>
QELM_INLINE Pc deliver_element(Pc target, object x) {
    if (is_atom(x)) [[likely]]
        return deliver_atom<check>(target, x);
    store(target->value(), Ref(x));
    return after_object<check>(target + 1);
}

template <Check check>
QELM_INLINE Pc subscript(Pc pc) {
    Slot& source = pc[1].slot();
    const object x = element(pc, source.value, pc[2].value());
    if (!source.is_temporary()) [[likely]]
        return deliver_element<check>(pc + 3, x);
    const Owned used_up(take(source));
    return deliver_element<check>(pc + 3, x);
}

QELM_INLINE Pc opRHS_SUBS(Pc pc) { return subscript<Check::NONE>(pc); }

// Fuses RHS_SUBS variable i t with the RHS_SUBS t j target that follows it, t being a temporary:
// variable[i][j] in one step, without a reference to the row in between.
QELM_INLINE Pc two_subscripts(Pc pc) {
    const Pc second = pc + 4;
    const object row = element(pc, pc[1].value(), pc[2].value());
    return deliver_element<Check::NONE>(second + 3, element(second, row, second[2].value()));
}

template <Target kind>
QELM_INLINE Pc assign_subs(Pc pc) {
    const object k = pc[2].value();
    if (is_sequence(k)) last_subscript_is_no_atom(pc);
    if (const object v = pc[3].value(); is_atom(v)) [[likely]] {
        assign_atom(place_of(pc, target_place<kind>(pc), k), v);
    } else {
        // Counted first, so that a sequence that is stored into itself gets copied.
        take(pc[3].slot());
        store(place_of(pc, target_place<kind>(pc), k), v);
    }
    return pc + 4;
}

QELM_INLINE Pc opASSIGN_SUBS(Pc pc) { return assign_subs<Target::VARIABLE>(pc); }
QELM_INLINE Pc opPASSIGN_SUBS(Pc pc) { return assign_subs<Target::PATH>(pc); }

// Each element of a sequence counts as one more subscript here. It is the store that objects.
object element_by_list(Pc pc, object x, object subscripts);

template <Target kind>
QELM_INLINE Pc fetch_for_update(Pc pc) {
    const object x = var_subs<kind>(pc);
    const object k = pc[2].value();
    return deliver_element<Check::NONE>(pc + 3, is_atom(k) ? element(pc, x, k) : element_by_list(pc, x, k));
}

QELM_INLINE Pc opASSIGN_OP_SUBS(Pc pc) { return fetch_for_update<Target::VARIABLE>(pc); }
QELM_INLINE Pc opPASSIGN_OP_SUBS(Pc pc) { return fetch_for_update<Target::PATH>(pc); }

// The linker has laid the path out, so all that is left is to note the value of its newest subscript.
QELM_INLINE Pc opLHS_SUBS(Pc pc) {
    store(pc[3].path().subscripts.back().value, take(pc[2].slot()));
    return pc + 5;
}

QELM_INLINE Pc opLHS_SUBS1(Pc pc) { return opLHS_SUBS(pc); }

// The copy may go to the very temporary that brought the subscript.
QELM_INLINE Pc opLHS_SUBS1_COPY(Pc pc) {
    const Pc next = opLHS_SUBS(pc);
    store(pc[4].value(), Ref(pc[1].value()));
    return next;
}

QELM_INLINE object checked_length(Pc pc, object x) {
    if (is_atom(x)) RTFatal(pc, "length of an atom is not defined");
    return length(x);
}

QELM_INLINE Pc opLENGTH(Pc pc) { return deliver<1>(pc, checked_length(pc, pc[1].value())); }

// Unlike length(), $ leaves its operand alone, which is about to be subscripted.
template <Target kind>
QELM_INLINE Pc dollar(Pc pc) {
    store_integer(pc[2].value(), checked_length(pc, var_subs<kind>(pc)));
    return pc + 3;
}

// Takes the place of LENGTH x t when t is the $ of a subscript of x, which reads x after it.
QELM_INLINE Pc variable_dollar(Pc pc) { return dollar<Target::VARIABLE>(pc); }
QELM_INLINE Pc opPLENGTH(Pc pc) { return dollar<Target::PATH>(pc); }

}  // namespace executor
