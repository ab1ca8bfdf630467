// The handlers that build, join and slice sequences.
#include "runtime/sequences.h"

#include <algorithm>

#include "executor/bounds.h"
#include "executor/handlers.h"
#include "executor/handovers.h"

namespace executor {
namespace {

// The element that the instruction at pc is about to replace with `result`, provided that it can be
// reached without an error and that nothing else can see it, not even one of the other operands.
object* element_to_be_replaced(Pc pc, const Slot& result, std::span<const object> operands) {
    const Opcode opcode = opcode_at(pc);
    const bool nested = opcode == PASSIGN_SUBS;
    if (!nested && opcode != ASSIGN_SUBS && opcode != ASSIGN_SUBS_CHECK) return nullptr;
    if (!result.is_temporary() || &pc[3].slot() != &result) return nullptr;

    const SubscriptPath path = nested ? pc[1].path() : SubscriptPath{&pc[1].slot(), {}};
    object* place = &path.root->value;
    if (std::ranges::find(operands, *place) != operands.end()) return nullptr;
    const auto descend = [pc, &place](const Slot& subscript) {
        const object k = subscript.value;
        if (is_atom(*place) || is_sequence(k) || !is_within(*place, k)) return false;
        if (!may_change_in_place(pc, *place)) return false;
        place = sequence_block(*place)->base + static_cast<std::int32_t>(number(k));
        return true;
    };
    return std::ranges::all_of(path.subscripts, descend) && descend(pc[2].slot()) ? place : nullptr;
}

// Has build(place) make the result from the value in `source`, choosing the place so that the library can
// work on that value where it lies. In s[i] = append(s[i], x) the old element gives way early for that, and
// in s = append(append(s, x), y) the variable lends its value to the first result (a Handover).
// An element of a lent parameter may grow where it lies only at its end, which the report can undo.
void rebuild(Slot& source, Pc target, std::span<const object> operands, auto build, bool at_end = false) {
    if (!source.is_temporary()) {
        if (!target->slot().is_temporary() || !is_sequence(source.value)) return build(&target->value());
        const auto handover = handovers.find(target + 1);
        if (handover == handovers.end() || handover->second.variable != &source)
            return build(&target->value());
        object moved = std::exchange(source.value, NOVALUE_WORD);
        build(&moved);
        return store(target->value(), moved);
    }
    if (is_sequence(source.value) && ref_count(source.value) == 2) {
        object* replaced = element_to_be_replaced(target + 1, target->slot(), operands);
        const Pc assignment = target + 1;
        // Only once the next instruction is known to be an assignment does it have a variable to look at.
        const auto lent = [assignment] {
            return opcode_at(assignment) != PASSIGN_SUBS && is_lent_here(assignment[1].slot());
        };
        if (replaced != nullptr && *replaced == source.value && lent()) {
            if (at_end) {
                note_growth(assignment, replaced);
            } else {
                replaced = nullptr;
            }
        }
        if (replaced != nullptr && *replaced == source.value) store(*replaced, 0);
    }
    build(&source.value);
    store(target->value(), take(source));
}

using Grower = void (*)(object*, object, object);

Pc add_element(Pc pc, Grower grow, Slot& sequence, Slot& element) {
    const object s = sequence.value;
    const object x = take(element);
    rebuild(
        sequence, pc + 3, {}, [=](object* place) { grow(place, s, x); }, grow == Grower(Append));
    return pc + 4;
}

// The pieces' words stand from `first` up to the target. Only a piece at either end can grow in place.
Pc join(Pc first, Pc target, std::span<const object> pieces, auto build) {
    const Pc last = target - 1;
    const Pc longer = piece_length(first->value()) > piece_length(last->value()) ? first : last;
    rebuild(longer->slot(), target, pieces, build, longer == first);
    discard_operands(first, target);
    return target + 1;
}

// ASSIGN_SLICE target lower upper value
template <Target kind>
Pc assign_slice(Pc pc) {
    const Owned v(take(pc[4].slot()));
    object& place = target_place<kind>(pc);
    const Slice slice = check_slice(pc, place, pc[2].value(), pc[3].value(), v);
    AssignSlice(&place, slice.start, slice.end, v);
    return pc + 5;
}

// ASSIGN_OP_SLICE target lower upper result
template <Target kind>
Pc var_slice(Pc pc) {
    const object x = var_subs<kind>(pc);
    check_slice_start(pc, x, pc[2].value());
    const Slice slice = check_slice(pc, x, pc[2].value(), pc[3].value());
    RHS_Slice(&pc[4].value(), x, slice.start, slice.end);
    return pc + 5;
}

Pc braces(Pc last_first, int count) {
    SequenceBlock* block = NewS1(count);
    for (int i = 0; i < count; ++i) first_slot(block)[i] = take(last_first[count - 1 - i].slot());
    store(last_first[count].value(), to_object(block));
    return last_first + count + 1;
}

}  // namespace

Pc opRIGHT_BRACE(Pc pc) { return braces(pc + 2, pc[1].number()); }
Pc opRIGHT_BRACE_2(Pc pc) { return braces(pc + 1, 2); }

Pc opAPPEND(Pc pc) {
    if (is_atom(pc[1].value())) RTFatal(pc, "first argument of append must be a sequence");
    return add_element(pc, Append, pc[1].slot(), pc[2].slot());
}

Pc opPREPEND(Pc pc) {
    if (is_atom(pc[1].value())) RTFatal(pc, "first argument of prepend must be a sequence");
    return add_element(pc, Prepend, pc[1].slot(), pc[2].slot());
}

Pc opCONCAT(Pc pc) {
    const object x = pc[1].value();
    const object y = pc[2].value();
    if (is_sequence(x) && is_atom(y)) return add_element(pc, Append, pc[1].slot(), pc[2].slot());
    if (is_atom(x) && is_sequence(y)) return add_element(pc, Prepend, pc[2].slot(), pc[1].slot());
    const object pieces[] = {x, y};
    return join(pc + 1, pc + 3, pieces, [=](object* place) { Concat(place, x, y); });
}

Pc opCONCAT_N(Pc pc) {
    static std::vector<object> pieces;
    const Pc target = pc + 2 + pc[1].number();
    pieces.clear();
    for (Pc piece = pc + 2; piece != target; ++piece) pieces.push_back(piece->value());
    return join(pc + 2, target, pieces, [](object* place) { Concat_N(place, pieces); });
}

Pc opRHS_SLICE(Pc pc) {
    const object x = pc[1].value();
    const Slice slice = check_slice(pc, x, pc[2].value(), pc[3].value());
    rebuild(pc[1].slot(), pc + 4, {}, [=](object* place) { RHS_Slice(place, x, slice.start, slice.end); });
    return pc + 5;
}

Pc opASSIGN_SLICE(Pc pc) { return assign_slice<Target::VARIABLE>(pc); }
Pc opPASSIGN_SLICE(Pc pc) { return assign_slice<Target::PATH>(pc); }
Pc opASSIGN_OP_SLICE(Pc pc) { return var_slice<Target::VARIABLE>(pc); }
Pc opPASSIGN_OP_SLICE(Pc pc) { return var_slice<Target::PATH>(pc); }

}  // namespace executor
