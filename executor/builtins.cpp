// The handlers of the built-in routines that only pass their arguments on to the library.
#include <type_traits>

#include "executor/handlers.h"
#include "runtime/convert.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/memory.h"
#include "runtime/printing.h"
#include "runtime/process.h"
#include "runtime/screen.h"
#include "runtime/search.h"
#include "runtime/sequences.h"

namespace executor {
namespace {

// Calls `work` with the instruction's Count operands, and delivers its result if it has one.
template <int Count>
Pc built_in(Pc pc, auto work) {
    // The lambda is called at once with the numbers 0 to Count - 1 as the pack I. Operands begin
    // after the opcode word, so a Count of 2 calls work(pc[1].value(), pc[2].value()).
    return [&]<int... I>(std::integer_sequence<int, I...>) {
        // The return type of work decides at compile time whether the instruction has a target.
        // Without one it is 1 + Count words long, so a Count of 2 continues at pc + 3.
        if constexpr (std::is_void_v<decltype(work(pc[1 + I].value()...))>) {
            // The operands are discarded only after the call, because work still reads them.
            work(pc[1 + I].value()...);
            (discard(pc[1 + I].slot()), ...);
            return pc + 1 + Count;
        } else {
            return deliver<Count>(pc, work(pc[1 + I].value()...));
        }
    }
    (std::make_integer_sequence<int, Count>());
}

template <Cell cell>
Pc peek_cells(Pc pc) {
    return built_in<1>(pc, [](object where) { return peek(cell, where); });
}

template <Cell cell>
Pc poke_cells(Pc pc) {
    return built_in<2>(pc, [](object address, object x) { poke(cell, address, x); });
}

object key_if_any() {
    show_console();
    return get_key(false);
}

// The library's list has the program's name twice.
object command_line() {
    object words = Command_Line();
    // Dropping the first element leaves the last two of three words; a list of one or two words is
    // returned whole.
    if (length(words) > 2) RHS_Slice(&words, words, 2, length(words));
    return words;
}

object version() {
    const auto [major, minor] = frontend::INTERPRETER_VERSION_NO;
    // The result has three elements: the two numbers, then the version as a string.
    return make_sequence({major, minor, NewString(frontend::INTERPRETER_VERSION)});
}

}  // namespace

// A library function passed by name brings its own return type, and built_in goes by that.
// Changing it between void and object would also change the instruction length assumed here.
Pc opREPEAT(Pc pc) { return built_in<2>(pc, Repeat); }
Pc opEQUAL(Pc pc) { return built_in<2>(pc, equal); }
Pc opCOMPARE(Pc pc) { return built_in<2>(pc, compare); }
Pc opFIND(Pc pc) { return built_in<2>(pc, find); }
Pc opMATCH(Pc pc) { return built_in<2>(pc, q_match); }

Pc opOPEN(Pc pc) {
    return built_in<2>(pc, [](object name, object mode) { return QOpen(name, mode); });
}

Pc opPUTS(Pc pc) {
    // With no return statement the lambda is void whatever QPuts returns, so built_in discards
    // both operands and expects no target. The same goes for the other lambdas here that only make
    // a call.
    return built_in<2>(pc, [](object file, object text) { QPuts(file, text); });
}

Pc opPRINT(Pc pc) {
    return built_in<2>(pc, [](object file, object x) { StdPrint(file, x, false); });
}

Pc opQPRINT(Pc pc) {
    // The file operand is ignored and output goes to STANDARD_OUTPUT, but it still counts as an
    // operand, to be discarded and stepped over.
    return built_in<2>(pc, [](object, object x) { StdPrint(STANDARD_OUTPUT, x, true); });
}

Pc opCLOSE(Pc pc) { return built_in<1>(pc, QClose); }
Pc opGETC(Pc pc) { return built_in<1>(pc, QGetc); }
Pc opGETS(Pc pc) { return built_in<1>(pc, QGets); }
Pc opPRINTF(Pc pc) { return built_in<3>(pc, QPrintf); }
Pc opSPRINTF(Pc pc) { return built_in<2>(pc, QSprintf); }

Pc opGET_KEY(Pc pc) { return built_in<0>(pc, key_if_any); }
Pc opCLEAR_SCREEN(Pc pc) { return built_in<0>(pc, ClearScreen); }
Pc opPOSITION(Pc pc) { return built_in<2>(pc, Position); }
// These two handlers have no Pc to return, so they rely on not_supported never coming back.
Pc opPIXEL(Pc) { not_supported("pixel()"); }
Pc opGET_PIXEL(Pc) { not_supported("get_pixel()"); }

Pc opPEEK(Pc pc) { return peek_cells<Cell::BYTE>(pc); }
Pc opPEEK4S(Pc pc) { return peek_cells<Cell::SIGNED_WORD>(pc); }
Pc opPEEK4U(Pc pc) { return peek_cells<Cell::UNSIGNED_WORD>(pc); }
Pc opPOKE(Pc pc) { return poke_cells<Cell::BYTE>(pc); }
// Reading has a signed and an unsigned form, while writing uses the unsigned cell alone.
Pc opPOKE4(Pc pc) { return poke_cells<Cell::UNSIGNED_WORD>(pc); }
Pc opMEM_COPY(Pc pc) { return built_in<3>(pc, memory_copy); }
Pc opMEM_SET(Pc pc) { return built_in<3>(pc, memory_set); }

Pc opDATE(Pc pc) { return built_in<0>(pc, Date); }
Pc opTIME(Pc pc) { return deliver<0>(pc, NewDouble(current_time())); }
Pc opGETENV(Pc pc) { return built_in<1>(pc, QGetEnv); }
Pc opCOMMAND_LINE(Pc pc) { return built_in<0>(pc, command_line); }
Pc opSYSTEM(Pc pc) { return built_in<2>(pc, system_call); }
Pc opSYSTEM_EXEC(Pc pc) { return built_in<2>(pc, system_exec_call); }
// Cleanup has to end the run, since no next instruction is returned.
Pc opABORT(Pc pc) { runtime::Cleanup(get_int(pc[1].value())); }
Pc opVERSION(Pc pc) { return built_in<0>(pc, version); }

Pc opQLDIR(Pc pc) {
    return built_in<1>(pc, [](object directory) { frontend::qldir = MakeCString(directory); });
}

// These have nothing to do in this interpreter.
Pc opPROFILE(Pc pc) { return pc + 2; }
Pc opSPACE_USED(Pc pc) { return pc + 2; }
Pc opNOP2(Pc pc) { return pc + 2; }
// This instruction is a single word, while those above carry one operand word to step over.
Pc opUPDATE_GLOBALS(Pc pc) { return pc + 1; }

}  // namespace executor
