// The convention of 32-bit Windows: a routine removes its own arguments, unless it is declared cdecl.
#include "platform/x86/encoding.h"
#include "platform/x86/stack_arguments.h"

namespace platform {

MachineCode assemble(const Stub& stub) {
    const std::uint8_t removed =
        stub.caller_removes_arguments ? 0 : stub.argument_count * sizeof(std::uint32_t);
    MachineCode code = stub_body(stub);
    emit(code, {0xC2, removed, 0x00});  // ret removed
    return code;
}

}  // namespace platform
