#include "executor/handler_choice.h"

#include <algorithm>
#include <span>
#include <vector>

#include "executor/lending.h"

namespace executor {
namespace {

bool is_subscript(Instruction instruction) {
    return instruction.opcode() == RHS_SUBS || instruction.opcode() == RHS_SUBS_CHECK;
}

bool is_parameter(symtab_index symbol, const LinkedRoutine& routine) {
    const auto parameters = std::span(routine.slots).first(static_cast<std::size_t>(routine.arg_count));
    return std::ranges::any_of(parameters, [symbol](const Slot& slot) { return slot.symbol == symbol; });
}

// Whether a LENGTH stands for $, in which case its temporary is read again before it is set again.
bool measures_for_subscript(Instruction length, const std::int32_t* end) {
    const symtab_index measured = length.words[1];
    if (!is_temporary(measured)) return true;  // a variable is left alone either way
    if (length.last_word() == measured) return false;
    for (Instruction at = length.next(); at.words != end; at = at.next()) {
        for (int word = 1; word < at.length(); ++word) {
            const char kind = at.kind(word);
            if (at.words[word] == measured && (kind == 'v' || kind == 't' || kind == 'p')) return kind == 'v';
        }
    }
    return false;
}

Check check_after(Instruction at, Instruction next) {
    const Opcode opcode = at.opcode();
    if (opcode == RHS_SUBS_I || opcode == PLUS_I || opcode == MINUS_I || opcode == PLUS1_I)
        return Check::IMPLIED;
    const bool is_check = next.opcode() == INTEGER_CHECK || next.opcode() == ATOM_CHECK;
    if (!is_check || next.words[1] != at.last_word()) return Check::NONE;
    return next.opcode() == INTEGER_CHECK ? Check::INTEGER : Check::ATOM;
}

// Whether some path after the instruction may read the temporary before setting it, or the search runs out.
// It stands in for the whole analysis in a routine that no call can suspend.
bool is_read_later(const std::vector<std::int32_t>& code, Instruction after, symtab_index temporary) {
    constexpr std::size_t MOST_STEPS = 64;
    const std::int32_t* const end = code.data() + code.size();
    std::vector<const std::int32_t*> seen;
    std::vector<const std::int32_t*> unseen{after.next().words};
    if (const int word = after.jump_word()) unseen.push_back(code.data() + (after.words[word] - 1));
    while (!unseen.empty()) {
        const Instruction at{unseen.back()};
        unseen.pop_back();
        if (at.words == end || std::ranges::find(seen, at.words) != seen.end()) continue;
        if (seen.size() == MOST_STEPS) return true;
        seen.push_back(at.words);
        bool sets = false;
        for (int word = 1, length = at.length(); word < length; ++word) {
            if (at.words[word] != temporary) continue;
            const char kind = at.kind(word);
            if (kind == 'v' || kind == 'p') return true;
            sets |= kind == 't';
        }
        if (sets) continue;
        unseen.push_back(at.next().words);
        if (const int word = at.jump_word()) unseen.push_back(code.data() + (at.words[word] - 1));
    }
    return false;
}

// The operators that a chain can start with.
constexpr Opcode CHAIN_FIRSTS[] = {PLUS, MINUS, MULTIPLY, DIVIDE};

// An operator whose result is a temporary that the next instruction, another operator or a comparison jump,
// reads as one operand of its two, and that nothing reads after that. Where the next one sets the temporary
// again it is left apart, since the one after it can then usually be chained to it, which spares more.
const Chain* chain_for(const EntryPoints& points, const Liveness& liveness,
                       const std::vector<std::int32_t>& code, Instruction at, Instruction next,
                       const std::int32_t* end) {
    if (std::ranges::find(CHAIN_FIRSTS, at.opcode()) == std::end(CHAIN_FIRSTS) ||
        !is_temporary(at.last_word()))
        return nullptr;
    const auto chains_to_next = [&](const Chain& chain) { return chain.then == next.opcode(); };
    if (std::ranges::none_of(points.chains, chains_to_next)) return nullptr;
    const bool jumps = next.opcode() >= LESS_IFW && next.opcode() <= GREATER_IFW;
    const Check check = jumps || next.next().words == end ? Check::NONE : check_after(next, next.next());
    const bool reads_first = next.words[1] == at.last_word();
    const bool reads_second = next.words[2] == at.last_word();
    if (reads_first == reads_second) return nullptr;
    const bool read_later = liveness.answers() ? liveness.is_read_after(next.words, at.last_word())
                                               : is_read_later(code, next, at.last_word());
    if (read_later) return nullptr;
    const int operand = reads_first ? 1 : 2;
    for (const Chain& chain : points.chains) {
        if (chain.first == at.opcode() && chain.then == next.opcode() && chain.check == check &&
            chain.operand == operand) {
            return &chain;
        }
    }
    return nullptr;
}

}  // namespace

Word choose_handler(const EntryPoints& points, const LinkedRoutine& routine, const Liveness& liveness,
                    Instruction at, const std::int32_t* end, const Kinds& known) {
    const Instruction next = at.next();
    if (lends(at, routine)) return points.lending_call;
    if (at.opcode() == PROC && proves_checks(at, known)) return points.proven_call;
    if (is_lent_to(routine.symbol)) {
        if (at.opcode() == RETURNF) return points.lent_return;
        if (is_subscript_assignment(at) && is_parameter(at.words[1], routine)) return points.noted_assignment;
    }
    if (next.words == end) return points.operation[at.opcode()].front();
    if (at.opcode() == LENGTH && measures_for_subscript(at, end)) return points.dollar;
    if (is_subscript(at) && is_subscript(next) && !is_temporary(at.words[1]) &&
        is_temporary(at.last_word()) && next.words[1] == at.last_word()) {
        return points.two_subscripts;
    }
    if (const Chain* chain = chain_for(points, liveness, routine.entry().routine->code.items, at, next, end))
        return chain->address;
    return points.operation[at.opcode()][static_cast<std::size_t>(check_after(at, next))];
}

}  // namespace executor
