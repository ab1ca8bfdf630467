/*
 * Runs the linked code by jumping from handler to handler with computed gotos, and tells the
 * linker where in that loop each opcode's handler sits. The order of calls matters: list_routines
 * puts the handlers in the name table, then find_entry_points has the loop publish its label
 * addresses and looks each opcode's handler up by name. The linker writes those addresses into the
 * code, which do_exec then follows until a handler hands back the stop word.
 */
#include "executor/dispatch.h"

#include <algorithm>
#include <string>

#include "executor/callbacks.h"
#include "executor/execute.h"
#include "executor/handlers.h"

namespace executor {
namespace {

// The opcodes that differ from another only in what the front end knew.
constexpr Opcode handled_as(Opcode opcode) {
    // clang-format off
    switch (opcode) {
    // An _I form still gets its integer check: choose_handler picks the IMPLIED version from the
    // opcode itself.
    case RHS_SUBS_CHECK: case RHS_SUBS_I: return RHS_SUBS;
    case ASSIGN_SUBS_CHECK: case ASSIGN_SUBS_I: return ASSIGN_SUBS;
    case ASSIGN_I: return ASSIGN;
    case EXIT: case ENDWHILE: return ELSE;
    case PLUS1_I: return PLUS1;
    case PRIVATE_INIT_CHECK: return GLOBAL_INIT_CHECK;
    case PLUS_I: return PLUS;
    case MINUS_I: return MINUS;
    case FOR_I: return FOR;
    // ENDFOR_INT_UP1 is absent because it has a handler of its own.
    case ENDFOR_UP: case ENDFOR_DOWN: case ENDFOR_INT_UP: case ENDFOR_INT_DOWN: case ENDFOR_INT_DOWN1:
        return ENDFOR_GENERAL;
    case CALL_FUNC: return CALL_PROC;
    case DISPLAY_VAR: case ERASE_PRIVATE_NAMES: case ERASE_SYMBOL: return PROFILE;
    case SC2_AND: return SC2_OR;
    case SC2_NULL: case ASSIGN_SUBS2: case PLATFORM: case END_PARAM_CHECK: case NOPWHILE: case NOP1:
        return NOP2;
    case LESS_IFW_I: return LESS_IFW;
    case GREATER_IFW_I: return GREATER_IFW;
    case LESSEQ_IFW_I: return LESSEQ_IFW;
    case GREATEREQ_IFW_I: return GREATEREQ_IFW;
    case EQUALS_IFW_I: return EQUALS_IFW;
    case NOTEQ_IFW_I: return NOTEQ_IFW;
    default: return opcode;
    }
    // clang-format on
}

// Where in the loop a handler is run, on its own or with a Check in mind.
struct Label {
    Handler handler;
    Check check;
    const void* address;
};

// Empty until dispatch(nullptr) has run; the arrays they view are static, so they outlast that
// call.
std::span<const Label> labels;
std::span<const Chain> chains;
Word stop;

// Every handler has a place of its own here and jumps straight on to the next one's, so that the processor
// learns what tends to follow what. Called without an instruction, this only makes those places known.
[[gnu::noinline]] void dispatch(Pc pc) {
    // clang-format off
#define QELM_LABEL(handler) {handler, Check::NONE, &&run_##handler},
// The NONE entry has to come first, since versions_of fills all four places from it and then
// overwrites the others.
#define QELM_CHECKING_LABELS(handler, version)              \
    QELM_LABEL(handler)                                     \
    {handler, Check::INTEGER, &&run_##version##_integer},   \
    {handler, Check::ATOM, &&run_##version##_atom},         \
    {handler, Check::IMPLIED, &&run_##version##_implied},
// For example, run_PLUS_MINUS_ATOM_2 serves a PLUS whose result is the second operand of a MINUS
// that an ATOM_CHECK follows.
#define QELM_CHAIN_LABELS(first, then, check)                                            \
    {first, then, Check::check, 1, Word(&&run_##first##_##then##_##check##_1)},          \
    {first, then, Check::check, 2, Word(&&run_##first##_##then##_##check##_2)},
#define QELM_RUN_AT(label, handler) label: pc = handler(pc); goto* pc->address();
// The parentheses around chained<...> keep its commas from splitting the macro argument.
#define QELM_RUN_CHAIN(first, then, check)                                                    \
    QELM_RUN_AT(run_##first##_##then##_##check##_1, (chained<first, then, Check::check, 1>))  \
    QELM_RUN_AT(run_##first##_##then##_##check##_2, (chained<first, then, Check::check, 2>))
#define QELM_RUN(handler) QELM_RUN_AT(run_##handler, handler)
#define QELM_RUN_CHECKING(handler, version)                          \
    QELM_RUN(handler)                                                \
    QELM_RUN_AT(run_##version##_integer, version<Check::INTEGER>)    \
    QELM_RUN_AT(run_##version##_atom, version<Check::ATOM>)          \
    QELM_RUN_AT(run_##version##_implied, version<Check::IMPLIED>)

    if (pc == nullptr) {
        static const Label all[] = {QELM_HANDLERS(QELM_LABEL, QELM_CHECKING_LABELS, QELM_LABEL, QELM_LABEL)};
        labels = all;
        static const Chain all_chains[] = {QELM_CHAINS(QELM_CHAIN_LABELS)};
        chains = all_chains;
        stop = Word(&&stopped);
        return;
    }
    goto* pc->address();

    // Each piece ends in a goto, so control never falls from one handler into the next, nor into
    // the label below.
    QELM_HANDLERS(QELM_RUN, QELM_RUN_CHECKING, QELM_RUN, QELM_RUN)
    QELM_CHAINS(QELM_RUN_CHAIN)
    // clang-format on
stopped:
    return;
}

// The handler must be in QELM_HANDLERS. One without checking versions gets the same address for
// all four.
std::array<Word, CHECK_KINDS> versions_of(Handler handler) {
    std::array<Word, CHECK_KINDS> versions;
    for (const Label& label : labels) {
        if (label.handler != handler) continue;
        if (label.check == Check::NONE) versions.fill(Word(label.address));
        versions[static_cast<std::size_t>(label.check)] = Word(label.address);
    }
    return versions;
}

Handler handler_named(const std::string& name) {
    const int id = CRoutineId(END_OF_PROGRAM, EXECUTOR_FILE, name);
    if (id == -1) RTInternal("no routine id for " + name);
    // The table holds handlers under a general function type, so the pointer needs its real type
    // back before it is called.
    return reinterpret_cast<Handler>(rt00[static_cast<std::size_t>(id)].handler);
}

}  // namespace

void list_routines(std::vector<RoutineEntry>& table) {
    struct Named {
        const char* name;
        Handler handler;
    };
// The dots swallow the version name that CHECKING entries pass as well.
#define QELM_NAMED(handler, ...) {#handler, handler},
    static constexpr Named handlers[] = {QELM_HANDLERS(QELM_NAMED, QELM_NAMED, QELM_NAMED, QELM_NONE)};

    const std::size_t first = table.size();
    for (const auto& [name, handler] : handlers) {
        table.push_back({.name = name, .handler = reinterpret_cast<void (*)()>(handler)});
    }
    list_entry_points(table);
    for (std::size_t i = first; i < table.size(); ++i) {
        // The entry points just added are numbered too. After a last entry numbered 40 the first
        // new one gets 41; in an empty table it gets 1.
        table[i].seq_num = i == 0 ? 1 : table[i - 1].seq_num + 1;
        table[i].file_num = EXECUTOR_FILE;
    }
}

EntryPoints find_entry_points() {
    dispatch(nullptr);
    EntryPoints points{};
    for (int opcode = 1; opcode <= MAX_OPCODE; ++opcode) {
        const char* name = opnames[handled_as(static_cast<Opcode>(opcode))];
        // PLUS_I, for example, is looked up as opPLUS, and its IMPLIED place then holds
        // addition<Check::IMPLIED>.
        points.operation[opcode] = versions_of(handler_named(std::string("op") + name));
    }
    // Fused handlers are left out of the name table, so they are found by function pointer.
    points.two_subscripts = versions_of(two_subscripts).front();
    points.dollar = versions_of(variable_dollar).front();
    points.lending_call = versions_of(lending_call).front();
    points.proven_call = versions_of(proven_call).front();
    points.chains.assign(chains.begin(), chains.end());
    points.lent_return = versions_of(lent_return).front();
    points.noted_assignment = versions_of(noted_assignment).front();
    return points;
}

void do_exec(Pc start) { dispatch(start); }

// The loop treats this word like any instruction and jumps to the address in it, which ends only
// the innermost dispatch. A call-back's run thus returns without ending the one around it.
Pc stop_running() { return &stop; }

void BackEnd() {
    LinkedRoutine& top_level = linked(frontend::TopLevelSub);
    *call_stack.push(1) = {&top_level, nullptr};
    do_exec(top_level.code.data());
}

}  // namespace executor
