// The System V convention of x86-64. The first six words travel in general registers, the first eight
// floating values in vector registers, and whatever is left over on the stack, in order.
#include <bit>
#include <cstddef>

#include "platform/x86/encoding.h"
#include "runtime/calling_convention.h"

namespace platform {
namespace {

constexpr int WORD_REGISTERS = 6;
constexpr int VECTOR_REGISTERS = 8;

struct Registers {
    std::uint64_t words[WORD_REGISTERS];
    std::uint64_t vectors[VECTOR_REGISTERS];
};

// The convention returns this pair in rax and xmm0, which is where a routine leaves its result.
struct Results {
    std::uint64_t word;
    double vector;
};

// Hand-written machine code does not always preserve the registers that it should, so they are saved here.
[[gnu::naked]] Results enter(std::uintptr_t /*routine*/, const Registers* /*registers*/,
                             const std::uint64_t* /*stacked*/, std::size_t /*count*/) {
    asm(R"(
        push %rbp
        mov %rsp, %rbp
        .irp saved, rbx, r12, r13, r14, r15
        push %\saved
        .endr
        mov %rdi, %r11
        mov %rsi, %r10

        lea (,%rcx,8), %rax
        sub %rax, %rsp
        and $-16, %rsp
        jmp 2f
    1:  mov (%rdx,%rcx,8), %rax
        mov %rax, (%rsp,%rcx,8)
    2:  dec %rcx
        jns 1b

        mov 0(%r10), %rdi
        mov 8(%r10), %rsi
        mov 16(%r10), %rdx
        mov 24(%r10), %rcx
        mov 32(%r10), %r8
        mov 40(%r10), %r9
        .irp n, 0, 1, 2, 3, 4, 5, 6, 7
        movq 48+8*\n(%r10), %xmm\n
        .endr
        mov $8, %eax  # tells a variadic routine how many vector registers may be in use
        call *%r11

        lea -40(%rbp), %rsp
        .irp saved, r15, r14, r13, r12, rbx, rbp
        pop %\saved
        .endr
        ret
    )");
}

}  // namespace

std::uint64_t call_foreign(std::uintptr_t routine, std::span<const MachineValue> arguments,
                           ValueClass result) {
    Registers registers{};
    std::vector<std::uint64_t> stacked;
    int words = 0;
    int vectors = 0;
    for (const auto [value_class, bits] : arguments) {
        if (value_class == ValueClass::WORD && words < WORD_REGISTERS) {
            registers.words[words++] = bits;
        } else if (value_class != ValueClass::WORD && vectors < VECTOR_REGISTERS) {
            registers.vectors[vectors++] = bits;
        } else {
            stacked.push_back(bits);
        }
    }
    const Results results = enter(routine, &registers, stacked.data(), stacked.size());
    return result == ValueClass::WORD ? results.word : std::bit_cast<std::uint64_t>(results.vector);
}

// The index becomes the first argument, so every other one moves along by one place.
MachineCode assemble(const Stub& stub) {
    MachineCode code;
    emit(code, {0x48, 0x83, 0xEC, 0x08});  // sub rsp, 8
    for (int n = MAX_CALL_BACK_ARGUMENTS; n > WORD_REGISTERS; --n) {
        if (n > stub.argument_count) {
            emit(code, {0x6A, 0x00});  // push 0
        } else {
            emit(code, {0xFF, 0x74, 0x24, 0x20});  // push [rsp + 32]
        }
    }
    emit(code, {0x41, 0x51});                                      // push r9
    emit(code, {0x4D, 0x89, 0xC1});                                // mov r9, r8
    emit(code, {0x49, 0x89, 0xC8});                                // mov r8, rcx
    emit(code, {0x48, 0x89, 0xD1});                                // mov rcx, rdx
    emit(code, {0x48, 0x89, 0xF2});                                // mov rdx, rsi
    emit(code, {0x48, 0x89, 0xFE});                                // mov rsi, rdi
    emit(code, {0xBF}, stub.index);                                // mov edi, index
    emit(code, {0xFF, 0x14, 0x25}, low_address(stub.dispatcher));  // call [dispatcher]
    emit(code, {0x89, 0xC0});              // mov eax, eax: the result may be a pointer
    emit(code, {0x48, 0x83, 0xC4, 0x28});  // add rsp, 40
    emit(code, {0xC3});                    // ret
    return code;
}

}  // namespace platform
