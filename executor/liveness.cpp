#include "executor/liveness.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "executor/instructions.h"

namespace executor {
namespace {

// The instructions during which no code of the program's runs, so that no activation can start (a type's
// routine has run in the PROC before TYPE_CHECK). A failure ends the program without resuming anything.
// Every other instruction is taken to run code.
// clang-format off
constexpr Opcode RUN_NO_CODE[] = {
    LESS, GREATEREQ, EQUALS, NOTEQ, LESSEQ, GREATER, NOT, AND, OR, XOR, MINUS, MINUS_I, PLUS, PLUS_I, PLUS1,
    PLUS1_I, UMINUS, MULTIPLY, DIVIDE, DIV2, FLOOR_DIV, FLOOR_DIV2, REMAINDER, POWER, AND_BITS, OR_BITS,
    XOR_BITS, NOT_BITS, FLOOR, SQRT, SIN, COS, TAN, ARCTAN, LOG, RAND,
    LESS_IFW, GREATEREQ_IFW, EQUALS_IFW, NOTEQ_IFW, LESSEQ_IFW, GREATER_IFW, LESS_IFW_I, GREATEREQ_IFW_I,
    EQUALS_IFW_I, NOTEQ_IFW_I, LESSEQ_IFW_I, GREATER_IFW_I, NOT_IFW, IF, WHILE, ELSE, EXIT, ENDWHILE, SC1_AND,
    SC1_OR, SC1_AND_IF, SC1_OR_IF, SC2_AND, SC2_OR, SC2_NULL, FOR, FOR_I, ENDFOR_GENERAL, ENDFOR_INT_UP1,
    ASSIGN, ASSIGN_I, ASSIGN_SUBS, ASSIGN_SUBS_CHECK, ASSIGN_SUBS_I, ASSIGN_SUBS2, ASSIGN_OP_SUBS, ASSIGN_SLICE,
    ASSIGN_OP_SLICE, RHS_SUBS, RHS_SUBS_CHECK, RHS_SUBS_I, RHS_SLICE, LENGTH,
    LHS_SUBS, LHS_SUBS1, LHS_SUBS1_COPY, PLENGTH, PASSIGN_SUBS, PASSIGN_SLICE, PASSIGN_OP_SUBS, PASSIGN_OP_SLICE,
    RIGHT_BRACE, RIGHT_BRACE_2, APPEND, PREPEND, CONCAT, CONCAT_N, REPEAT, EQUAL, COMPARE, FIND, MATCH,
    IS_AN_INTEGER, IS_AN_ATOM, IS_A_SEQUENCE, IS_AN_OBJECT, INTEGER_CHECK, ATOM_CHECK, SEQUENCE_CHECK,
    GLOBAL_INIT_CHECK, PRIVATE_INIT_CHECK, TYPE_CHECK, PRINT, QPRINT, PUTS, PRINTF, SPRINTF, STARTLINE,
    RETURNF, RETURNP, BADRETURNF, RETURNT, NOP1, NOP2, NOPWHILE, END_PARAM_CHECK};

// The instructions of an assignment through a path, which reach some of its temporaries through the path
// record rather than by their words. Their temporaries are kept whatever the code says.
constexpr Opcode ON_PATHS[] = {
    LHS_SUBS, LHS_SUBS1, LHS_SUBS1_COPY, PLENGTH, PASSIGN_SUBS, PASSIGN_SLICE, PASSIGN_OP_SUBS, PASSIGN_OP_SLICE};
// clang-format on

constexpr auto table_of(std::span<const Opcode> opcodes) {
    std::array<bool, MAX_OPCODE + 1> table{};
    for (const Opcode opcode : opcodes) table[static_cast<std::size_t>(opcode)] = true;
    return table;
}

constexpr auto RUNS_NO_CODE = table_of(RUN_NO_CODE);
constexpr auto IS_ON_PATHS = table_of(ON_PATHS);

}  // namespace

bool runs_no_code(Opcode opcode) { return RUNS_NO_CODE[static_cast<std::size_t>(opcode)]; }

void Liveness::add(std::vector<Bits>& sets, std::size_t step, std::size_t temporary) {
    set(sets, step)[temporary / BITS] |= Bits{1} << (temporary % BITS);
}

std::size_t Liveness::position(symtab_index symbol) const {
    const auto found = std::ranges::find(*temps, symbol);
    return found != temps->end() ? static_cast<std::size_t>(found - temps->begin()) : NONE;
}

void Liveness::analyse(const frontend::Routine& routine, bool answers_wanted) {
    wanted = answers_wanted;
    code = routine.code.items.data();
    temps = &routine.temps;
    width = wanted ? (temps->size() + BITS - 1) / BITS : 0;
    kept.assign(width, 0);
    if (width == 0) return;
    step_at.assign(routine.code.items.size() + 1, NONE);
    const std::int32_t* const end = code + routine.code.items.size();
    steps.clear();
    for (Instruction at{code}; at.words != end; at = at.next()) {
        step_at[static_cast<std::size_t>(at.words - code)] = static_cast<std::uint32_t>(steps.size());
        steps.push_back(at);
    }
    const std::size_t count = steps.size();
    jump_to.assign(count, NONE);
    read.assign(count * width, 0);
    written.assign(count * width, 0);
    live.assign(count * width, 0);
    for (std::size_t s = 0; s < count; ++s) {
        const Instruction at = steps[s];
        const int jump = at.jump_word();
        for (int word = 1, length = at.length(); word < length; ++word) {
            const char kind = at.kind(word);
            const std::int32_t operand = at.words[word];
            if (word == jump) {
                const auto offset = static_cast<std::size_t>(operand - 1);
                if (offset < step_at.size()) jump_to[s] = step_at[offset];
                continue;
            }
            if (kind != 'v' && kind != 't' && kind != 'p') continue;
            const std::size_t temporary = position(operand);
            if (temporary == NONE) continue;
            add(kind == 't' ? written : read, s, temporary);
            if (IS_ON_PATHS[static_cast<std::size_t>(at.opcode())])
                kept[temporary / BITS] |= Bits{1} << (temporary % BITS);
        }
    }

    // What is live after a step is what its followers read, or pass on unwritten. Falling through is taken
    // to be possible after any instruction, which can only keep more.
    const auto flow = [&](std::size_t step, std::uint32_t follower) {
        bool added = false;
        Bits* const after = set(live, step);
        for (std::size_t w = 0; w < width; ++w) {
            const Bits more = set(read, follower)[w] | (set(live, follower)[w] & ~set(written, follower)[w]);
            added |= (more & ~after[w]) != 0;
            after[w] |= more;
        }
        return added;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = count; s-- > 0;) {
            if (s + 1 < count) changed |= flow(s, static_cast<std::uint32_t>(s + 1));
            if (jump_to[s] != NONE) changed |= flow(s, jump_to[s]);
        }
    }

    // A call reads its arguments before the routine starts and sets its target once it is back. Of any other
    // instruction that may run code, everything that it names is kept as well.
    for (std::size_t s = 0; s < count; ++s) {
        const Opcode opcode = steps[s].opcode();
        if (runs_no_code(opcode)) continue;
        for (std::size_t w = 0; w < width; ++w) {
            const Bits after = set(live, s)[w];
            kept[w] |=
                opcode == PROC ? after & ~set(written, s)[w] : after | set(read, s)[w] | set(written, s)[w];
        }
    }
}

bool Liveness::is_kept(std::size_t temporary) const {
    if (width == 0) return false;
    return (kept[temporary / BITS] >> (temporary % BITS) & 1) != 0;
}

bool Liveness::is_read_after(const std::int32_t* instruction, symtab_index temporary) const {
    const std::size_t i = position(temporary);
    if (i == NONE || width == 0) return true;
    const std::uint32_t step = step_at[static_cast<std::size_t>(instruction - code)];
    return step == NONE || (set(live, step)[i / BITS] >> (i % BITS) & 1) != 0;
}

}  // namespace executor
