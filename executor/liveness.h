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
#include <unordered_map>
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
    explicit Liveness(const frontend::Routine& routine);

    // By position in the routine's temps: whether an activation must keep that one's value over a call.
    bool is_kept(std::size_t temporary) const;

    // Whether some instruction may read the temporary after the one that starts at that word of the code,
    // before setting it again.
    bool is_read_after(const std::int32_t* instruction, symtab_index temporary) const;

private:
    // A set of the routine's temporaries, by their position in its temps.
    class Temporaries {
    public:
        explicit Temporaries(std::size_t count);
        void add(std::size_t i);
        bool contains(std::size_t i) const;
        // Adds `more` less `less`, and tells whether that added any.
        bool add(const Temporaries& more, const Temporaries* less = nullptr);

    private:
        static constexpr std::size_t BITS = 64;
        std::vector<std::uint64_t> words;
    };

    struct Step {
        Instruction at;
        std::vector<std::size_t> next;    // indexes of the steps that may follow
        Temporaries read, written, live;  // `live`: what some later step may read before it is written again
    };

    const std::int32_t* code;
    std::unordered_map<symtab_index, std::size_t> position;  // in the routine's temps
    std::vector<std::size_t> step_at;                        // by the offset of its first word, or SIZE_MAX
    std::vector<Step> steps;
    Temporaries kept;
};

}  // namespace executor
