/*
 * Lets foreign code and the crash handling run the program's own routines. do_callback ties a
 * routine to a free entry point with the same number of arguments; a call to that entry point
 * reaches general_callback, which fills the operands of _call_back_ and runs it in a nested
 * dispatch loop. Crash routines take the same path, with ids collected earlier by
 * do_crash_routine. InitCallBacks must come before either, since it creates the operands and the
 * code. Instructions that call outward record themselves in calling_out, which links the nested
 * frame to its caller.
 */
#include "executor/callbacks.h"

#include <algorithm>
#include <string>

#include "executor/dispatch.h"
#include "executor/execute.h"
#include "executor/handlers.h"
#include "executor/ids.h"
#include "frontend/symtab.h"
#include "runtime/convert.h"
#include "runtime/external.h"
#include "runtime/format.h"
#include "runtime/machine.h"
#include "runtime/search.h"
#include "runtime/stack_guard.h"
#include "stdlib/dll.h"

namespace executor {

symtab_index call_back_routine = 0;
bool crash_routines_started = false;

namespace {

constexpr object FREE = -1;

// A slot stays taken once given, as nothing here sets it back to FREE. The table allows eleven
// routines of 4 arguments and one for each other count from 0 to 9; registering the same routine
// twice uses two slots.
struct CallBackSlot {
    std::string_view entry;
    int count;              // of arguments
    object routine = FREE;  // its id
};

CallBackSlot call_backs[] = {
    {"callback_a", 4}, {"callback_b", 4}, {"callback_c", 4}, {"callback_d", 4}, {"callback_e", 4},
    {"callback_f", 4}, {"callback_g", 4}, {"callback_h", 4}, {"callback_i", 4}, {"callback_j", 4},
    {"callback_k", 0}, {"callback_l", 1}, {"callback_m", 2}, {"callback_n", 3}, {"callback_o", 4},
    {"callback_p", 5}, {"callback_q", 6}, {"callback_r", 7}, {"callback_s", 8}, {"callback_t", 9},
};

// The operands of _call_back_.
symtab_index t_id = 0;
symtab_index t_arglist = 0;
symtab_index t_return_val = 0;

std::vector<object> crash_list;  // routine ids

Pc calling_out = nullptr;  // the newest instruction to have entered foreign code

object general_callback(object routine_id, Arguments arguments) {
    if (stack_is_low()) SpaceMessage();
    // The new sequence needs a reference of its own to each element, besides the caller's.
    for (const object x : arguments) Ref(x);
    store(val(t_arglist).value, make_sequence(arguments));
    store(val(t_id).value, routine_id);

    // The traceback looks for the caller just before a frame's return address.
    const Pc interrupted = calling_out;
    LinkedRoutine& routine = linked(call_back_routine);
    *call_stack.push(1) = {&routine, interrupted != nullptr ? interrupted + 1 : nullptr};
    do_exec(routine.code.data());
    // CALL_BACK_RETURN only stops the nested loop, so the frame pushed above is removed here.
    call_stack.pop(1);
    // The routine may itself have called foreign code and overwritten this, so the outer
    // instruction is put back.
    calling_out = interrupted;
    // The exchange hands the result's reference to the caller and leaves 0 behind, so that it is
    // not released twice.
    return std::exchange(val(t_return_val).value, 0);
}

// Foreign code passes no slot number, so each slot needs a function with an address of its own,
// and Index is built into it.
template <std::size_t Index>
object entry_point(Arguments arguments) {
    return general_callback(call_backs[Index].routine, arguments);
}

// x is a routine id, or {convention, routine id}.
object do_callback(Pc pc, object x) {
    if (is_sequence(x) && (length(x) < 2 || is_sequence(elements(x)[0]))) {
        RTFatal(pc, "call_back() argument must be routine_id, or {'+', routine_id}");
    }
    const symtab_index symbol = q_routine.symbol_of_truncated(is_atom(x) ? x : elements(x)[1]);
    if (symbol == 0) RTFatal(pc, "Invalid routine id");

    const int count = linked(symbol).arg_count;
    CallBackSlot* slot = std::ranges::find_if(
        call_backs, [count](const CallBackSlot& s) { return s.routine == FREE && s.count == count; });
    if (slot == std::end(call_backs)) {
        RTFatal(pc, formatted("too many call_backs with %d arguments have been created already", count));
    }
    // Keeps the id derived from the symbol, not the object that the program passed.
    slot->routine = q_routine.id_of(symbol);

    const object entry = CRoutineId(END_OF_PROGRAM, EXECUTOR_FILE, slot->entry);
    if (is_atom(x)) return stdlib::call_back(entry);
    return stdlib::call_back(Owned(make_sequence({make_atom(get_int(elements(x)[0])), entry})));
}

void do_crash_routine(Pc pc, object id) {
    const symtab_index symbol = q_routine.symbol_of(id);
    if (symbol == 0) RTFatal(pc, "crash routine requires a valid routine id");
    crash_list.push_back(q_routine.id_of(symbol));
}

// The operands are held meanwhile, since a call-back may assign to their variables.
object call_external(Pc pc, bool function) {
    const Owned routine(take(pc[1].slot()));
    const Owned arguments(take(pc[2].slot()));
    calling_out = pc;
    return call_c(function, routine, arguments);
}

}  // namespace

void InitCallBacks() {
    using namespace frontend;
    t_id = frontend::tmp_alloc();
    t_arglist = frontend::tmp_alloc();
    t_return_val = frontend::tmp_alloc();
    call_back_routine = NewEntry("_call_back_", 0, SCOPE_NONE, TOKEN_PROCEDURE);
    // CALL_FUNC takes four words, its opcode and three operands, so the called function returns to
    // the fifth, CALL_BACK_RETURN, which ends the nested loop.
    make_routine(call_back_routine).code = {{CALL_FUNC, t_id, t_arglist, t_return_val, CALL_BACK_RETURN}};
}

void list_entry_points(std::vector<RoutineEntry>& table) {
    // Addresses and rows share the index I, so address i must belong to call_backs[i]; a row added
    // to the table gets its entry point by itself.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const decltype(RoutineEntry::address) addresses[] = {entry_point<I>...};
        for (const std::size_t i : {I...}) {
            table.push_back(
                {.name = call_backs[i].entry, .address = addresses[i], .num_args = call_backs[i].count});
        }
    }
    (std::make_index_sequence<std::size(call_backs)>());
}

void call_crash_routines() {
    // The flag is set before the first routine runs, so an error inside a crash routine cannot
    // start the list again.
    if (std::exchange(crash_routines_started, true)) return;
    err_file_name = "qx_crash.err";
    const object argument = 0;
    // Counts down by index, so three routines run as 2, 1, 0 and an empty list runs none. A
    // routine that registers another may make the vector reallocate, which an index survives and
    // an iterator would not.
    for (std::size_t i = crash_list.size(); i-- > 0;) {
        if (!equal(Owned(general_callback(crash_list[i], {&argument, 1})), 0)) return;
    }
}

Pc opC_PROC(Pc pc) {
    call_external(pc, false);
    return pc + 3;
}

Pc opC_FUNC(Pc pc) {
    const object result = call_external(pc, true);
    store(pc[3].value(), result);
    return pc + 4;
}

Pc opCALL(Pc pc) {
    calling_out = pc;
    call_address(pc[1].value());
    return pc + 2;
}

// The services that concern the program's own routines and its own report are ours, not the library's.
Pc opMACHINE_FUNC(Pc pc) {
    const object code = pc[1].value();
    const object x = pc[2].value();
    return deliver<2>(pc, equal(code, M_CALL_BACK) ? do_callback(pc, x) : machine(code, x));
}

Pc opMACHINE_PROC(Pc pc) {
    const object code = pc[1].value();
    const Owned x(take(pc[2].slot()));
    if (equal(code, M_CRASH_ROUTINE)) {
        do_crash_routine(pc, x);
    } else if (equal(code, M_CRASH_MESSAGE)) {
        // An atom clears the message set before.
        crash_msg = is_sequence(x) ? std::optional(MakeCString(x)) : std::nullopt;
    } else if (equal(code, M_CRASH_FILE) && is_sequence(x)) {
        err_file_name = MakeCString(x);
    } else {
        // Also reached by M_CRASH_FILE with an atom. The instruction has no target, so the result
        // is released.
        DeRef1(machine(code, x));
    }
    return pc + 3;
}

}  // namespace executor
