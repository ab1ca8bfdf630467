// Turns the front end's IL into linked code, once every symbol has its slot: the opcodes become the addresses
// of the handlers that the instructions get, and the symbols those of their slots.
#include <algorithm>
#include <deque>

#include "executor/dispatch.h"
#include "executor/execute.h"
#include "executor/handler_choice.h"
#include "executor/handover_search.h"
#include "executor/handovers.h"
#include "executor/instructions.h"
#include "executor/lending.h"
#include "executor/liveness.h"
#include "executor/proofs.h"
#include "executor/slots.h"

namespace executor {
namespace {

std::deque<SubscriptPath> paths;
Liveness liveness;  // of the routine being linked

// Each step of a path gets a record, which the instructions up to the next step refer to.
void extend_path(Instruction at, Slot* first_subscript) {
    if (at.opcode() == LHS_SUBS) {
        SubscriptPath& longer = paths.emplace_back(paths.back());
        longer.subscripts = {first_subscript, longer.subscripts.size() + 1};
    } else if (at.opcode() == LHS_SUBS1) {
        paths.push_back({&val(at.words[1]), {first_subscript, 1}});
    } else if (at.opcode() == LHS_SUBS1_COPY) {
        paths.push_back({&val(at.last_word()), {first_subscript, 1}, &val(at.words[1])});
    }
}

Word link_operand(const LinkedRoutine& routine, char kind, std::int32_t operand) {
    switch (kind) {
    case 'L': return Word(routine.code.data() + (operand - 1));
    case 'p': return Word(&paths.back());
    case 'n':
    case '#': return Word(operand);
    default: return home(operand);
    }
}

void link_code(const EntryPoints& points, LinkedRoutine& routine) {
    const frontend::Routine& source = *routine.entry().routine;
    const std::vector<std::int32_t>& code = source.code.items;
    liveness.analyse(source, may_be_suspended(routine));
    give_temporaries_slots(routine, liveness);
    Slot* first_subscript = routine.slots.data() + routine.private_count;

    routine.code.reserve(code.size());
    const std::int32_t* end = code.data() + code.size();
    // What is known of temporaries is wanted only for calls to routines that open with checks.
    bool follows_kinds = false;
    for (Instruction at{code.data()}; at.words != end; at = at.next()) {
        follows_kinds |= at.opcode() == PROC && opens_with_checks(at.words[1]);
    }
    const std::vector<bool> landings = landings_of(code);
    Kinds known;
    for (Instruction at{code.data()}; at.words != end; at = at.next()) {
        if (landings[static_cast<std::size_t>(at.words - code.data())]) known.clear();
        extend_path(at, first_subscript);
        const Word handler = choose_handler(points, routine, liveness, at, end, known);
        if (follows_kinds) learn(at, known);
        routine.code.push_back(handler);
        for (int word = 1, length = at.length(); word < length; ++word) {
            routine.code.push_back(link_operand(routine, at.kind(word), at.words[word]));
        }
        if (handler.address() == points.lending_call.address()) {
            const std::int32_t* lent = std::find(at.words + 2, at.words + at.length(), at.last_word());
            lending_calls.emplace(routine.code.data() + routine.code.size(), lent - (at.words + 2));
        }
    }
}

}  // namespace

void InitBackEnd() {
    const EntryPoints points = find_entry_points();
    declare_routines();
    std::ranges::for_each(routines, find_opening_checks);
    find_lendings(routines);
    give_file_level_slots();
    for (LinkedRoutine& routine : routines) link_code(points, routine);
    std::ranges::for_each(routines, find_handovers);
}

}  // namespace executor
