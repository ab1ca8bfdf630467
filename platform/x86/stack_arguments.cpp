#include "platform/x86/stack_arguments.h"

#include <bit>

#include "platform/x86/encoding.h"

namespace platform {
namespace {

constexpr int WORD_BITS = 32;

// Gives eax, and stores the floating result if there is a place for it. The stack pointer is restored from
// the frame, so the routine may remove its arguments or leave them. Hand-written machine code does not
// always preserve the registers that it should, so they are saved here.
[[gnu::naked]] std::uint32_t enter(std::uintptr_t /*routine*/, const std::uint32_t* /*words*/,
                                   std::size_t /*count*/, double* /*floating*/) {
    asm(R"(
        push %ebp
        mov %esp, %ebp
        push %ebx
        push %esi
        push %edi

        mov 12(%ebp), %edx
        mov 16(%ebp), %ecx
        lea (,%ecx,4), %eax
        neg %eax
        add %esp, %eax
        and $-16, %eax
        lea (%eax,%ecx,4), %esp
        jmp 2f
    1:  pushl (%edx,%ecx,4)  # word by word, because Windows grows a stack one page at a time
    2:  dec %ecx
        jns 1b
        call *8(%ebp)

        mov 20(%ebp), %ecx
        jecxz 3f
        fstpl (%ecx)
    3:  emms  # a floating result that nobody asked for must not fill the register stack
        lea -12(%ebp), %esp
        pop %edi
        pop %esi
        pop %ebx
        pop %ebp
        ret
    )");
}

}  // namespace

std::uint64_t call_foreign(std::uintptr_t routine, std::span<const MachineValue> arguments,
                           ValueClass result) {
    static std::vector<std::uint32_t> words;
    words.clear();
    for (const auto [value_class, bits] : arguments) {
        words.push_back(bits);
        if (value_class == ValueClass::DOUBLE) words.push_back(bits >> WORD_BITS);
    }
    if (result == ValueClass::WORD) return enter(routine, words.data(), words.size(), nullptr);

    double floating = 0;
    enter(routine, words.data(), words.size(), &floating);
    if (result == ValueClass::FLOAT) return std::bit_cast<std::uint32_t>(static_cast<float>(floating));
    return std::bit_cast<std::uint64_t>(floating);
}

// Each push moves the top of the stack by one argument, so the next one is always at the same offset.
MachineCode stub_body(const Stub& stub) {
    MachineCode code;
    emit(code, {0x83, 0xEC, 0x14});  // sub esp, 20
    for (int n = MAX_CALL_BACK_ARGUMENTS; n > 0; --n) {
        if (n > stub.argument_count) {
            emit(code, {0x6A, 0x00});  // push 0
        } else {
            emit(code, {0x8B, 0x54, 0x24, 0x38});  // mov edx, [esp + 56]
            emit(code, {0x52});                    // push edx
        }
    }
    emit(code, {0x68}, stub.index);                          // push index
    emit(code, {0xFF, 0x15}, low_address(stub.dispatcher));  // call [dispatcher]
    emit(code, {0x83, 0xC4, 0x3C});                          // add esp, 60
    return code;
}

}  // namespace platform
