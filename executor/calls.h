// Entering and leaving routines.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "executor/budget.h"
#include "executor/handovers.h"
#include "executor/operands.h"

namespace executor {

// Writes the two halves of the frame as one 64-bit word, which the compiler would otherwise assemble in a
// vector register first.
QELM_INLINE void push_frame(LinkedRoutine& routine, Pc return_pc) {
    static_assert(offsetof(CallFrame, routine) == 0 && offsetof(CallFrame, return_pc) == 4);
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t routine_half = reinterpret_cast<std::uintptr_t>(&routine) & UINT32_MAX;
    const std::uint64_t return_half = reinterpret_cast<std::uintptr_t>(return_pc) & UINT32_MAX;
    const std::uint64_t frame = routine_half | return_half << 32;
    std::memcpy(call_stack.push(1), &frame, sizeof frame);
}

// Starts an activation. argument(i) hands over the value of parameter i, counted from 0; it is asked just
// before that parameter is set, which the front end allows for when a routine calls itself.
QELM_INLINE Pc enter(LinkedRoutine& routine, Pc return_pc, auto argument) {
    QELM_SPEND_TURN();
    Slot* const slots = routine.slots.data();
    const auto arg_count = static_cast<std::size_t>(routine.arg_count);
    if (routine.active_calls++ == 0) [[likely]] {
        for (std::size_t i = 0; i < arg_count; ++i) store(slots[i].value, argument(i));
    } else {
        const std::size_t saved_count = routine.saved_count;
        object* const saved = saved_values.push(saved_count);
        std::size_t i = 0;
        for (; i < arg_count; ++i) saved[i] = std::exchange(slots[i].value, argument(i));
        for (; i < saved_count; ++i) saved[i] = std::exchange(slots[i].value, NOVALUE_WORD);
    }
    push_frame(routine, return_pc);
    return routine.code.data();
}

// Gives a routine's slots back to the activation that the newest call suspended.
QELM_INLINE void restore_slots(LinkedRoutine& routine) {
    const std::size_t saved_count = routine.saved_count;
    const object* const saved = saved_values.pop(saved_count);
    Slot* const slots = routine.slots.data();
    for (std::size_t i = 0; i < saved_count; ++i) {
        const object left = std::exchange(slots[i].value, saved[i]);
        if (is_counted(left)) [[unlikely]]
            DeRef1(left);
    }
}

QELM_INLINE Pc opPROC(Pc pc) {
    LinkedRoutine& routine = pc[1].routine();
    return enter(routine, pc + routine.call_length, [pc](std::size_t i) { return take(pc[2 + i].slot()); });
}

// PROC whose arguments are known to pass the checks of the parameters that open the routine's code, so that
// it starts after them.
QELM_INLINE Pc proven_call(Pc pc) { return opPROC(pc) + pc[1].routine().checks_length; }

// PROC whose target is one of its arguments as well, a variable that nothing else can read meanwhile (the
// linker makes sure). Its value goes to the parameter rather than a copy of the reference, so that the
// routine can change it in place; the result takes its place again. The report can still tell the old value
// (a Lending).
QELM_INLINE Pc lending_call(Pc pc) {
    LinkedRoutine& routine = pc[1].routine();
    const Pc next = pc + routine.call_length;
    Slot& lent = next[-1].slot();
    std::size_t lent_to = 0;
    const Pc start = enter(routine, next, [pc, &lent, &lent_to](std::size_t i) {
        Slot& argument = pc[2 + i].slot();
        if (&argument != &lent) return take(argument);
        lent_to = i;
        return std::exchange(lent.value, NOVALUE_WORD);
    });
    lend(routine.slots[lent_to], lent);
    return start;
}

QELM_INLINE Pc opRETURNP(Pc pc) {
    LinkedRoutine& routine = pc[1].routine();
    if (--routine.active_calls == 0) {
        for (Slot& slot : routine.privates()) store(slot.value, NOVALUE_WORD);
    } else {
        restore_slots(routine);
    }
    return call_stack.pop(1)->return_pc;
}

// The calling instruction ends with its target.
QELM_INLINE Pc opRETURNF(Pc pc) {
    const object result = take(pc[2].slot());
    const Pc next = opRETURNP(pc);
    store(next[-1].value(), result);
    return next;
}

}  // namespace executor
