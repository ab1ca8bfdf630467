#include "executor/handovers.h"

#include "executor/calls.h"
#include "executor/subscripts.h"
#include "runtime/sequences.h"

namespace executor {
namespace {

bool growth_noted = false;  // the next noted assignment stores an element back that grew where it lay

void end_lending() {
    const std::size_t first = lendings.back().first_replaced;
    for (std::size_t i = first; i < replaced.size(); ++i) DeRef1(replaced[i].old);
    replaced.resize(first);
    lendings.pop_back();
}

// What the caller's variable held when it lent its value to the activation on top, with a reference.
object value_before(const Lending& lending) {
    const object x = lending.parameter->value;
    if (lending.length < 0 || !is_sequence(x)) return Ref(x);
    object before = NOVALUE_WORD;
    RHS_Slice(&before, x, 1, std::min(lending.length, length(x)));
    object* const elements = sequence_block(before)->base;
    for (std::size_t i = replaced.size(); i-- > lending.first_replaced;) {
        const Replaced& change = replaced[i];
        if (change.index > length(before)) continue;
        object& element = elements[change.index];
        if (change.kept < 0) {
            store(element, Ref(change.old));
        } else if (is_sequence(element) && length(element) >= change.kept) {
            object cut = NOVALUE_WORD;
            RHS_Slice(&cut, element, 1, change.kept);
            store(element, cut);
        }
    }
    return before;
}

}  // namespace

Pc lent_return(Pc pc) {
    if (!lendings.empty() && lendings.back().depth == call_stack.size()) {
        if (lendings.back().passed_on) {
            lendings.pop_back();  // the caller's own Lending keeps the replaced elements
        } else {
            end_lending();
        }
    }
    return opRETURNF(pc);
}

// ASSIGN_SUBS target subscript value
Pc noted_assignment(Pc pc) {
    Slot& target = pc[1].slot();
    if (!is_lent_here(target)) return opASSIGN_SUBS(pc);
    const object k = pc[2].value();
    if (is_sequence(k)) last_subscript_is_no_atom(pc);
    // Counted first, so that a sequence that is stored into itself gets copied.
    const object v = take(pc[3].slot());
    object& place = place_of(pc, target.value, k);
    if (std::exchange(growth_noted, false)) {
        store(place, v);  // the element that grew, in place of the 0 that held its place
        return pc + 4;
    }
    const auto index = static_cast<std::int32_t>(&place - sequence_block(target.value)->base);
    replaced.push_back({index, std::exchange(place, v)});
    return pc + 4;
}

void note_growth(Pc pc, const object* place) {
    const auto index = static_cast<std::int32_t>(place - sequence_block(pc[1].value())->base);
    replaced.push_back({index, 0, length(*place)});
    growth_noted = true;
}

void give_back(Pc pc) {
    auto found = handovers.upper_bound(pc);
    if (found == handovers.begin()) return;
    const Handover& handover = (--found)->second;
    if (pc >= handover.end || handover.variable->value != NOVALUE_WORD) return;

    // Only an element added at one end can be taken off again, so only those have code in between.
    const object held = handover.temporary->value;
    const std::int32_t n = length(held);
    if (handover.first == APPEND) RHS_Slice(&handover.variable->value, held, 1, n - 1);
    if (handover.first == PREPEND) RHS_Slice(&handover.variable->value, held, 2, n);
}

void unwind(LinkedRoutine& routine, Pc return_pc) {
    const auto lent = lending_calls.find(return_pc);
    const bool lends = lent != lending_calls.end();
    object value = 0;
    if (lends) {
        const Slot& parameter = routine.slots[static_cast<std::size_t>(lent->second)];
        const bool noted = !lendings.empty() && lendings.back().depth == call_stack.size();
        value = noted ? value_before(lendings.back()) : Ref(parameter.value);
        if (noted) end_lending();
    }
    if (--routine.active_calls > 0) restore_slots(routine);
    if (lends) store(return_pc[-1].value(), value);
}

}  // namespace executor
