#include "executor/handovers.h"

#include "executor/calls.h"
#include "runtime/sequences.h"

namespace executor {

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
    const object value = lends ? Ref(routine.slots[static_cast<std::size_t>(lent->second)].value) : 0;
    if (--routine.active_calls > 0) restore_slots(routine);
    if (lends) store(return_pc[-1].value(), value);
}

}  // namespace executor
