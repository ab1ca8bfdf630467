// The convention of Linux on i386: the caller removes the arguments.
#include "platform/x86/encoding.h"
#include "platform/x86/stack_arguments.h"

namespace platform {

MachineCode assemble(const Stub& stub) {
    MachineCode code = stub_body(stub);
    emit(code, {0xC3});  // ret
    return code;
}

}  // namespace platform
