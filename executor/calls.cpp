/*
 * Calls a routine that the program names by id at run time, and ends dispatch loops. Because the
 * id is known only then, the kind of routine and the number of arguments are checked here before
 * enter starts the activation. The return handlers at the end stop the running loop instead of
 * going on to another instruction.
 */
#include "executor/calls.h"

#include <string>

#include "executor/dispatch.h"
#include "executor/handlers.h"
#include "executor/ids.h"

namespace executor {
namespace {

[[noreturn, gnu::cold]] void misused(Pc pc, const char* before, const LinkedRoutine& routine,
                                     std::string_view after) {
    RTFatal(pc, before + std::string(routine.entry().name) + "() " + std::string(after));
}

}  // namespace

// Also CALL_FUNC, which has a target as well.
Pc opCALL_PROC(Pc pc) {
    const symtab_index symbol = q_routine.symbol_of(pc[1].value());
    if (symbol == 0) RTFatal(pc, "invalid routine id");
    LinkedRoutine& routine = linked(symbol);

    const bool wants_value = opcode_at(pc) == CALL_FUNC;
    if (wants_value && routine.is_procedure()) misused(pc, "", routine, "does not return a value");
    if (!wants_value && !routine.is_procedure()) {
        misused(pc, "the value returned by ", routine, "must be assigned or used");
    }

    const Owned arguments(take(pc[2].slot()));
    if (is_atom(arguments)) RTFatal(pc, "argument list must be a sequence");
    // enter takes arg_count elements without looking at the length, so the two must agree by now.
    if (length(arguments) != routine.arg_count) {
        misused(pc, "call to ", routine,
                "via routine-id should pass " + std::to_string(routine.arg_count) + " arguments, not " +
                    std::to_string(length(arguments)));
    }
    // CALL_FUNC has a target as its fourth word, which opRETURNF finds just before the return
    // address; CALL_PROC has three words. Each parameter gets its own reference, since the
    // argument sequence is released when this handler returns.
    return enter(routine, pc + (wants_value ? 4 : 3),
                 [&](std::size_t i) { return Ref(elements(arguments)[i]); });
}

Pc opBADRETURNF(Pc pc) { RTFatal(pc, "attempt to exit a function without returning a value"); }

Pc opRETURNT(Pc) { return stop_running(); }
Pc opCALL_BACK_RETURN(Pc) { return stop_running(); }

}  // namespace executor
