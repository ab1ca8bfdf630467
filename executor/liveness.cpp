#include "executor/liveness.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>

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

bool is_in(std::span<const Opcode> opcodes, Opcode opcode) {
    return std::ranges::find(opcodes, opcode) != opcodes.end();
}

}  // namespace

bool runs_no_code(Opcode opcode) { return is_in(RUN_NO_CODE, opcode); }

namespace {}  // namespace

Liveness::Temporaries::Temporaries(std::size_t count) : words((count + BITS - 1) / BITS) {}

void Liveness::Temporaries::add(std::size_t i) { words[i / BITS] |= std::uint64_t{1} << (i % BITS); }

bool Liveness::Temporaries::contains(std::size_t i) const { return (words[i / BITS] >> (i % BITS) & 1) != 0; }

bool Liveness::Temporaries::add(const Temporaries& more, const Temporaries* less) {
    bool added = false;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::uint64_t wanted = more.words[w] & (less != nullptr ? ~less->words[w] : ~std::uint64_t{0});
        added |= (wanted & ~words[w]) != 0;
        words[w] |= wanted;
    }
    return added;
}

Liveness::Liveness(const frontend::Routine& routine)
    : code(routine.code.items.data()),
      step_at(routine.code.items.size() + 1, SIZE_MAX),
      kept(routine.temps.size()) {
    const std::size_t count = routine.temps.size();
    for (std::size_t i = 0; i < count; ++i) position[routine.temps[i]] = i;
    const std::int32_t* const end = code + routine.code.items.size();
    for (Instruction at{code}; at.words != end; at = at.next()) {
        step_at[static_cast<std::size_t>(at.words - code)] = steps.size();
        steps.push_back({at, {}, Temporaries(count), Temporaries(count), Temporaries(count)});
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
        Step& step = steps[s];
        // Falling through is taken to be possible after any instruction, which can only keep more.
        if (s + 1 < steps.size()) step.next.push_back(s + 1);
        for (int word = 1; word < step.at.length(); ++word) {
            const char kind = step.at.kind(word);
            const std::int32_t operand = step.at.words[word];
            if (kind == 'L') {
                const auto offset = static_cast<std::size_t>(operand - 1);
                if (offset < step_at.size() && step_at[offset] != SIZE_MAX)
                    step.next.push_back(step_at[offset]);
                continue;
            }
            if (kind != 'v' && kind != 't' && kind != 'p') continue;
            const auto found = position.find(operand);
            if (found == position.end()) continue;
            (kind == 't' ? step.written : step.read).add(found->second);
            if (is_in(ON_PATHS, step.at.opcode())) kept.add(found->second);
        }
    }

    // What is live after a step is what its followers read, or pass on unwritten.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = steps.size(); s-- > 0;) {
            Step& step = steps[s];
            for (const std::size_t follower : step.next) {
                changed |= step.live.add(steps[follower].read);
                changed |= step.live.add(steps[follower].live, &steps[follower].written);
            }
        }
    }

    // A call reads its arguments before the routine starts and sets its target once it is back. Of any other
    // instruction that may run code, everything that it names is kept as well.
    for (const Step& step : steps) {
        if (runs_no_code(step.at.opcode())) continue;
        if (step.at.opcode() == PROC) {
            kept.add(step.live, &step.written);
        } else {
            kept.add(step.live);
            kept.add(step.read);
            kept.add(step.written);
        }
    }
}

bool Liveness::is_kept(std::size_t temporary) const { return kept.contains(temporary); }

bool Liveness::is_read_after(const std::int32_t* instruction, symtab_index temporary) const {
    const auto found = position.find(temporary);
    if (found == position.end()) return true;
    const std::size_t step = step_at[static_cast<std::size_t>(instruction - code)];
    return step == SIZE_MAX || steps[step].live.contains(found->second);
}

}  // namespace executor
