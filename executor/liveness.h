// What a routine's code may still read of its temporaries, instruction by instruction.
//
// A routine that is entered while already active moves the values of its slots aside, and its return puts
// them back. Only the values that the suspended activation still wants need that: its privates, the path of
// an assignment under way, and the temporaries that hold a value across an instruction that may enter the
// routine again, as fib(n - 1) does in fib(n - 1) + fib(n - 2). Every other temporary is written before it is
// read, so each activation finds in it whatever the last one left, which the slot goes on owning. The linker
// also learns here where an instruction's result is wanted by the next one alone.
#pragma once

#include <cstdint>
#include <vector>

#include "executor/instructions.h"
#include "frontend/symtab.h"
#include "runtime/opcodes.h"

namespace executor {

using runtime::Opcode;

// Whether no code of the program's can run during an instruction with this opcode.
bool runs_no_code(Opcode opcode);

// What a routine's code may still read of each temporary after each instruction.
class Liveness {
public:
    // Looks at a routine's code, which must stay where it is while the answers are asked for. The same
    // object serves one routine after another, so that its tables are made once. Where the answers are not
    // wanted, it only takes every temporary to be live and none to be kept.
    void analyse(const frontend::Routine& routine, bool wanted);

    // Whether the last routine looked at was analysed, with its answers wanted.
    bool answers() const { return wanted; }

    // By position in the routine's temps: whether an activation must keep that one's value over a call.
    bool is_kept(std::size_t temporary) const;

    // Whether some instruction may read the temporary after the one that starts at that word of the code,
    // before setting it again.
    bool is_read_after(const std::int32_t* instruction, symtab_index temporary) const;

private:
    using Bits = std::uint64_t;
    static constexpr std::size_t BITS = 64;
    static constexpr std::uint32_t NONE = UINT32_MAX;

    // Sets of temporaries by their position in the routine's temps, `width` words each, one for each step.
    Bits* set(std::vector<Bits>& sets, std::size_t step) { return sets.data() + step * width; }
    const Bits* set(const std::vector<Bits>& sets, std::size_t step) const {
        return sets.data() + step * width;
    }
    void add(std::vector<Bits>& sets, std::size_t step, std::size_t temporary);

    // The temporary's position in the routine's temps, or NONE. They are few.
    std::size_t position(symtab_index symbol) const;

    bool wanted = false;
    const std::int32_t* code = nullptr;
    const std::vector<symtab_index>* temps = nullptr;
    std::size_t width = 0;
    std::vector<Instruction> steps;
    std::vector<std::uint32_t> step_at;  // by the offset of its first word, or NONE
    std::vector<std::uint32_t> jump_to;  // by step: where its jump lands, or NONE
    // By step. `live` holds what some later step may read before it is written again.
    std::vector<Bits> read, written, live;
    std::vector<Bits> kept;  // one set
};

}  // namespace executor
