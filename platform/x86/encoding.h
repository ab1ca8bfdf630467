// Writing x86 instructions, for the call-back stubs.
#pragma once

#include <climits>
#include <initializer_list>

#include "runtime/calling_convention.h"

namespace platform {

inline void emit(MachineCode& code, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) code.push_back(byte);
}

// An instruction that ends in a 32-bit operand.
inline void emit(MachineCode& code, std::initializer_list<std::uint8_t> bytes, std::uint32_t operand) {
    emit(code, bytes);
    for (std::size_t i = 0; i < sizeof operand; ++i, operand >>= CHAR_BIT) code.push_back(operand);
}

inline std::uint32_t low_address(const void* cell) { return reinterpret_cast<std::uintptr_t>(cell); }

}  // namespace platform
