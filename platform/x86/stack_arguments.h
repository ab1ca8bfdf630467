// What the 32-bit conventions share. Every argument is on the stack, the first nearest the return address,
// and they differ only in who removes them.
#pragma once

#include "runtime/calling_convention.h"

namespace platform {

// A stub up to, and without, its return instruction.
MachineCode stub_body(const Stub& stub);

}  // namespace platform
