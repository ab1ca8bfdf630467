// The running program.
//
// Every symbol has one slot for its value, and a routine's slots lie side by side. A routine that is
// called while already active first moves to a stack the old values that the suspended activation still
// wants (liveness.h), so calls never use the machine's.
//
// What runs is a linked copy of each routine's IL, word for word: an opcode has become the address of its
// handler, a symbol that of its slot, a position that of the word. A handler is given the address of its
// instruction and returns that of the next one to run.
//
// Two rules keep values unshared, and so changeable in place. An instruction that is the last to read a
// temporary lets go of a sequence in it. And a place that alone holds a double keeps its block and takes
// new values into it.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/global.h"
#include "runtime/allocator.h"
#include "runtime/opcodes.h"

namespace executor {

using namespace runtime;
using frontend::symtab_index;

// A temporary that is not in use and a private without a value hold NOVALUE_WORD, which costs no counting.
// The front end's checks see to it that no operand is ever read in that state.
struct Slot {
    object value = NOVALUE_WORD;
    symtab_index symbol = 0;  // 0 for a temporary

    bool is_temporary() const { return symbol == 0; }
};

// The target of a nested assignment, down to its last subscript but one.
struct SubscriptPath {
    Slot* root;
    std::span<Slot> subscripts;
    Slot* original = nullptr;  // if the root is a copy, the variable that it replaces after the store
};

struct LinkedRoutine;

class Word {
public:
    Word() = default;
    explicit Word(std::int32_t number) : bits(static_cast<std::uint32_t>(number)) {}
    explicit Word(const void* low)
        : bits(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(low))) {}

    std::int32_t number() const { return static_cast<std::int32_t>(bits); }
    void* address() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits)); }
    Slot& slot() const { return *static_cast<Slot*>(address()); }
    object& value() const { return slot().value; }
    const Word* destination() const { return static_cast<const Word*>(address()); }
    LinkedRoutine& routine() const { return *static_cast<LinkedRoutine*>(address()); }
    const SubscriptPath& path() const { return *static_cast<const SubscriptPath*>(address()); }

private:
    std::uint32_t bits = 0;
};

using Pc = const Word*;
using Handler = Pc (*)(Pc);

struct LinkedRoutine {
    int active_calls = 0;
    int arg_count = 0;
    int private_count = 0;        // parameters included
    int call_length = 0;          // of a PROC instruction that calls it
    int checks_length = 0;        // of the checks of parameters that open its code, in words
    std::vector<Slot> slots;      // privates, the subscripts of a path, temporaries (liveness.h)
    std::size_t saved_count = 0;  // of the slots that a recursive call saves, from the first
    std::vector<Word> code;
    symtab_index symbol = 0;

    std::span<Slot> privates() { return std::span(slots).first(static_cast<std::size_t>(private_count)); }
    const frontend::symtab_entry& entry() const { return frontend::SymTab[symbol]; }
    bool is_procedure() const { return entry().token == frontend::TOKEN_PROCEDURE; }

    // Where in the IL a word of the linked code stands.
    int position_of(Pc pc) const { return static_cast<int>(pc - code.data()) + 1; }
};

// A vector that is pushed and popped many items at a time, and leaves new ones unset.
template <typename T>
class Stack {
public:
    T* push(std::size_t count) {
        if (static_cast<std::size_t>(limit - top) < count) [[unlikely]]
            grow(count);
        return std::exchange(top, top + count);
    }

    // The items stay readable until the next push.
    T* pop(std::size_t count) { return top -= count; }

    T& back() { return top[-1]; }
    std::size_t size() const { return static_cast<std::size_t>(top - bottom); }

private:
    [[gnu::noinline]] void grow(std::size_t count) {
        const std::size_t used = size();
        const std::uint64_t bytes = (std::uint64_t{used} + count) * 2 * sizeof(T);
        if (bytes > INT32_MAX) SpaceMessage();
        const auto wanted = static_cast<std::size_t>(bytes);
        bottom = static_cast<T*>(bottom == nullptr ? QMalloc(wanted) : QRealloc(bottom, wanted));
        top = bottom + used;
        limit = bottom + wanted / sizeof(T);
    }

    T* bottom = nullptr;
    T* top = nullptr;
    T* limit = nullptr;
};

struct CallFrame {
    LowPointer<LinkedRoutine> routine;
    LowPointer<const Word> return_pc;
};

inline Stack<CallFrame> call_stack;  // the top-level code at the bottom, the running routine on top
inline Stack<object> saved_values;   // the slots of the activations that a recursive call has suspended

Slot& val(symtab_index symbol);
LinkedRoutine& linked(symtab_index routine);

// The opcode that the front end wrote for an instruction of the running routine.
inline Opcode opcode_at(Pc pc) {
    const LinkedRoutine& running = *call_stack.back().routine;
    return static_cast<Opcode>(running.entry().routine->code[running.position_of(pc)]);
}

}  // namespace executor
