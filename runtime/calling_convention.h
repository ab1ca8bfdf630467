// What the library needs to know about the processor: how to call foreign code, and how foreign code can
// call us. The build chooses the files of platform/x86/ that supply it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

enum class ValueClass { WORD, FLOAT, DOUBLE };

// A value as the processor holds it. A 32-bit processor takes the low half of a WORD.
struct MachineValue {
    ValueClass value_class;
    std::uint64_t bits;
};

// Gives the bits of the routine's result. The arguments have all been read by the time the routine starts.
std::uint64_t call_foreign(std::uintptr_t routine, std::span<const MachineValue> arguments,
                           ValueClass result);

constexpr int MAX_CALL_BACK_ARGUMENTS = 9;

// Takes a routine's index and MAX_CALL_BACK_ARGUMENTS words, on a stack of any alignment.
using Dispatcher = std::int32_t (*)(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                    std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                    std::uint32_t);

// A stub passes the index, its caller's arguments and then zeros to the dispatcher, and returns its result.
struct Stub {
    const Dispatcher* dispatcher;  // a cell below 4 GB
    std::int32_t index;
    int argument_count;
    bool caller_removes_arguments;  // matters only where that is not the rule
};

using MachineCode = std::vector<std::uint8_t>;

// The code runs at any address.
MachineCode assemble(const Stub& stub);

}  // namespace platform
