/*
 * Calls C functions, C variables and machine code through the runtime, and lets C call back into
 * routines. A test opens a library, defines a routine with its argument and result types, and
 * calls it with a sequence of arguments; the helpers below build these steps. The library at
 * FOREIGN_LIBRARY supplies functions such as `echo`, `halve` and `mix`.
 */
#include "runtime/external.h"

#include <cstring>
#include <string>
#include <vector>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/machine.h"
#include "runtime/routine_table.h"
#include "tests/unit/support.h"

using namespace runtime;

namespace {

constexpr char LIBC[] = "libc.so.6";
constexpr char LIBM[] = "libm.so.6";
// True where pointers have 64 bits; some expected results differ between the two widths.
constexpr bool WIDE = sizeof(void*) == 8;

object library(const char* name) { return OpenDll(Owned(NewString(name))); }

// Builds the definition {library, name, types, result} and gives the number of the routine, or -1
// if the name is not found.
object define(const char* from, const char* name, std::vector<object> types, object result) {
    return DefineC(Owned(make_sequence({library(from), NewString(name), make_sequence(types), result})));
}

object foreign(const char* name, std::vector<object> types, object result) {
    return define(FOREIGN_LIBRARY, name, std::move(types), result);
}

// Works on text: `{3.7}` is parsed into the argument sequence and the result is printed.
std::string c_func(object routine, std::string_view arguments) {
    return show_new(call_c(true, routine, parse(arguments)));
}

// Takes over the arguments.
Owned c_func(object routine, std::initializer_list<object> arguments) {
    return Owned(call_c(true, routine, Owned(make_sequence(arguments))));
}

template <typename T>
T* pointer(object address) {
    return reinterpret_cast<T*>(get_address("test", address));
}

template <typename T>
T variable(const char* name) {
    // DefineCVar gives the address of the variable; T must be its type in the library.
    return *pointer<T>(Owned(DefineCVar(Owned(make_sequence({library(FOREIGN_LIBRARY), NewString(name)})))));
}

TEST(ExternalRoutines, WhatIsMissingIsReportedAsAValue) {
    EXPECT_EQ(library("no-such-library.so"), 0);
    EXPECT_EQ(define(LIBC, "no_such_routine", {}, CT_INT), -1);
    EXPECT_EQ(DefineCVar(Owned(make_sequence({library(LIBC), NewString("no_such_variable")}))), -1);
    EXPECT_EQ(DefineC(parse(R"({12345, "abs", {}, 0})")), -1) << "a number that is no handle";
}

TEST(ExternalRoutines, WordsAreConvertedByTheirTypes) {
    // 384 is 256 + 128, so its low byte is 128, which is -128 as a signed char; 98304 is 65536 +
    // 32768 and gives -32768 likewise. Fractions are cut toward zero, and a result outside the
    // integer range becomes floating.
    const struct {
        TypeCode argument, result;
        const char *given, *expected;
    } cases[] = {
        {CT_INT, CT_INT, "{3.7}", "3"},
        {CT_INT, CT_INT, "{-3.7}", "-3"},
        {CT_INT, CT_INT, "{4294967295}", "-1"},
        {CT_INT, CT_INT, "{1073741824}", "1073741824.0"},
        {CT_INT, CT_INT, "{-1073741825}", "-1073741825.0"},
        {CT_UINT, CT_UINT, "{-1.0}", "4294967295.0"},
        {CT_UINT, CT_UINT, "{1073741823.0}", "1073741823"},
        {CT_INT, CT_SCHAR, "{384}", "-128"},
        {CT_INT, CT_UCHAR, "{-1}", "255"},
        {CT_INT, CT_SHORT, "{98304}", "-32768"},
        {CT_INT, CT_USHORT, "{-1}", "65535"},
        {OT_INTEGER, OT_INTEGER, "{-7}", "-7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c_func(foreign("echo", {c.argument}, c.result), c.given), c.expected) << c.given;
    }
}

TEST(ExternalRoutines, FloatingValuesPassBothWays) {
    EXPECT_EQ(c_func(define(LIBM, "pow", {CT_DOUBLE, CT_DOUBLE}, CT_DOUBLE), "{2, 10}"), "1024.0");
    EXPECT_EQ(c_func(define(LIBM, "ldexp", {CT_DOUBLE, CT_INT}, CT_DOUBLE), "{1.5, -1}"), "0.75");
    // A float cannot hold 16777217 and rounds it to 16777216, half of which is 8388608. This shows
    // that the argument really travels as a float.
    EXPECT_EQ(c_func(foreign("halve", {CT_FLOAT}, CT_FLOAT), "{16777217}"), "8388608.0");
}

TEST(ExternalRoutines, IgnoredFloatingResultsDoNotSpoilLaterOnes) {
    const object ignoring = foreign("halve", {CT_FLOAT}, NO_RESULT);
    // In the 32-bit convention a floating result comes back on the x87 stack, which has eight
    // places. Eight results left there would spoil the next call.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(call_c(false, ignoring, parse("{1}")), 0);
    EXPECT_EQ(c_func(foreign("halve", {CT_FLOAT}, CT_FLOAT), "{1}"), "0.5");
}

TEST(ExternalRoutines, ArgumentsBeyondTheRegistersKeepTheirOrder) {
    constexpr object I = CT_INT, F = CT_FLOAT, D = CT_DOUBLE;
    const object mix = foreign("mix", {I, D, F, I, D, I, F, I, D, I, D, I, D, I, F, I, F, D}, D);
    // The integers are 1 to 8 and the floating values 9 down to 1, then 0.5, so a swapped argument
    // shows as a swapped digit. With six integer and eight floating registers on 64-bit Linux, two
    // of each kind go on the stack.
    EXPECT_EQ(c_func(mix, "{1, 9, 8, 2, 7, 3, 6, 4, 5, 5, 4, 6, 3, 7, 2, 8, 1, 0.5}"), "9876543210.5");
    EXPECT_EQ(variable<double>("mixed_digits"), 12345678);
}

TEST(ExternalRoutines, TheStackIsAlignedForAnyNumberOfArguments) {
    // Odd and even counts of pushed words need different padding before the call.
    for (std::size_t count = 0; count < 12; ++count) {
        const object routine = foreign("stack_misalignment", std::vector<object>(count, CT_INT), CT_INT);
        EXPECT_EQ(call_c(true, routine, Owned(make_sequence(std::vector<object>(count)))), 0) << count;
    }
}

TEST(ExternalRoutines, VariadicRoutinesReachBuffersAnywhereInMemory) {
    char text[32];
    const object format = define(LIBC, "sprintf", {CT_UINT, CT_UINT, CT_DOUBLE, CT_INT, CT_DOUBLE}, CT_INT);
    // `text` lies on the stack, which 64-bit Linux places above 4 GB, so the whole pointer must
    // pass. %ld reads a long, so -5 must be extended with its sign, and 7 must become a double for
    // %g.
    c_func(format, {make_address(text), make_address("%.1f %ld %g"), NewDouble(2.5), -5, 7});
    EXPECT_STREQ(text, "2.5 -5 7");
}

TEST(ExternalRoutines, OnlyAPositiveAddressIsWiderThan32Bits) {
    const object high_half = foreign("high_half", {CT_UINT}, CT_INT);
    // 12884901889 is 3 * 2^32 + 1, so its upper half is 3. A negative number stays 32 bits wide,
    // and its upper half is 0.
    EXPECT_EQ(c_func(high_half, "{12884901889}"), WIDE ? "3" : "0");
    EXPECT_EQ(c_func(high_half, "{-1}"), "0");
}

TEST(ExternalRoutines, ObjectsTravelWithAReference) {
    const Owned s = parse("{1, 2.5}");
    const Owned same = c_func(foreign("echo", {OT_SEQUENCE}, OT_OBJECT), {Ref(s)});
    EXPECT_EQ(object{same}, object{s});
    // The two are s and `same`; the reference passed in the arguments must have been given back.
    EXPECT_EQ(ref_count(s), 2);
    EXPECT_TRUE(ql_dll_exists);
    EXPECT_EQ(c_func(foreign("new_half", {CT_INT}, OT_ATOM), "{5}"), "2.5");
}

TEST(ExternalRoutines, TheCLibraryCanResizeAndFreeAllocatedBlocks) {
    const Owned small(machine(M_ALLOCATE, 8));
    std::strcpy(pointer<char>(small), "kept");
    const Owned large = c_func(define(LIBC, "realloc", {CT_UINT, CT_UINT}, CT_UINT), {Ref(small), 5000});
    EXPECT_STREQ(pointer<char>(large), "kept");
    call_c(false, define(LIBC, "free", {CT_UINT}, NO_RESULT), Owned(make_sequence({Ref(large)})));
    // The next block of 5000 bytes has the address just freed, so `free` reached the same heap.
    // `large` still holds that address as a number.
    EXPECT_EQ(show_new(machine(M_ALLOCATE, 5000)), show(large));
}

TEST(ExternalRoutines, MachineCodeMayOverwritePreservedRegisters) {
    // xor ebx, ebx; xor esi, esi; xor edi, edi; mov eax, 42; ret
    constexpr unsigned char code[] = {0x31, 0xDB, 0x31, 0xF6, 0x31, 0xFF, 0xB8, 42, 0, 0, 0, 0xC3};
    const Owned address(machine(M_ALLOCATE, sizeof code));
    std::memcpy(pointer<char>(address), code, sizeof code);
    // The code clears registers that a C function has to preserve and does not restore them, so
    // this call and the one through DefineC must save them. The block must be executable as well.
    call_address(address);
    const object marked = make_sequence({'+', Ref(address)});
    const Owned definition(make_sequence({NewString(""), marked, NewString(""), CT_INT}));
    EXPECT_EQ(c_func(DefineC(definition), "{}"), "42");
}

TEST(ExternalRoutines, BadDefinitionsAreFatal) {
    const std::string too_long = '"' + std::string(1040, 'x') + '"';
    // An empty sequence in first place marks machine code, whose address then stands where the
    // name would be, alone or as {'+', address}.
    const std::pair<std::string, const char*> cases[] = {
        {"{{1}, 8, {}, 0}", "first argument of define_c_proc/func must be an atom or an empty sequence"},
        {"{{}, {8}, {}, 0}", "expected {'+', address} as second argument of define_c_proc/func"},
        {"{{}, {43, {}}, {}, 0}", "define_c_proc/func: an integer was expected, not a sequence"},
        {"{0, 8, {}, 0}", "routine name must be a sequence"},
        {"{0, " + too_long + ", {}, 0}", "routine name is too long"},
        {"{{}, 8, 0, 0}", "argument size list must be a sequence"},
        {"{{}, 8, {{}}, 0}", "argument type may not be a sequence"},
        {"{{}, 8, {0}, 0}", "Invalid argument type"},
        {"{{}, 8, {67108868}, 0}", "Invalid argument type"},
        {"{{}, 8, {}, {}}", "return type must be an atom"},
        {"{{}, 8, {}, 1}", "Invalid return type"},
    };
    for (const auto& [definition, message] : cases) EXPECT_FATAL(DefineC(parse(definition)), message);
    EXPECT_FATAL(OpenDll(parse(too_long)), "name for open_dll() is too long");
    EXPECT_FATAL(DefineCVar(parse("{0, 1}")), "variable name must be a sequence");
}

TEST(ExternalRoutines, BadCallsAreFatal) {
    const object function = foreign("echo", {CT_INT}, CT_INT);
    // 2748 is abc in hexadecimal, the form in which the message names the address.
    const object procedure = DefineC(parse("{{}, 2748, {16777220, 16777220}, 0}"));
    const object of_sequence = foreign("echo", {OT_SEQUENCE}, CT_INT);
    EXPECT_FATAL(c_func(-1, "{}"), "c_proc/c_func: bad routine number (-1)");
    // of_sequence was defined last, so the number after it belongs to no routine.
    EXPECT_FATAL(c_func(of_sequence + 1, "{}"), "bad routine number");
    EXPECT_FATAL(c_func(function, "1"), "c_proc/c_func: argument list must be a sequence");
    EXPECT_FATAL(c_func(procedure, "{}"), "machine code routine at abc does not return a value");
    EXPECT_FATAL(call_c(false, function, parse("{1}")), "echo returns a value");
    EXPECT_FATAL(c_func(function, "{}"), "C routine echo() needs 1 argument, not 0");
    EXPECT_FATAL(call_c(false, procedure, parse("{1, 2, 3}")), "() needs 2 arguments, not 3");
    EXPECT_FATAL(c_func(function, "{{}}"), "arguments to C routines must be atoms");
    EXPECT_FATAL(c_func(of_sequence, "{1}"), "passing an integer where a sequence is required");
    EXPECT_FATAL(c_func(of_sequence, "{1.5}"), "passing an atom where a sequence is required");
    EXPECT_FATAL(c_func(foreign("echo", {OT_ATOM}, CT_INT), "{{}}"), "passing a sequence where an atom is");
}

TEST(ExternalRoutines, MoreArgumentsThanTheStackHoldsAreFatal) {
    // Even at four bytes each these arguments need 8.8 million bytes, more than the usual stack
    // limit of 8 MB.
    constexpr std::size_t COUNT = 2'200'000;
    const object routine = foreign("echo", std::vector<object>(COUNT, CT_INT), CT_INT);
    const Owned arguments(make_sequence(std::vector<object>(COUNT)));
    EXPECT_FATAL(call_c(true, routine, arguments), "Your program has run out of memory.");
}

// The routine with index n takes n arguments, notes them, and gives `answer`.
class CallBacks : public testing::Test {
protected:
    CallBacks() {
        for (int count = 0; count <= 10; ++count) routines.push_back({"note", note, 0, 0, count});
        // rt00 refers to the storage of `routines`, so it is set after the last push_back, which
        // could move the entries. The destructor puts the old table back before that storage goes.
        rt00 = routines;
    }
    ~CallBacks() override { rt00 = saved; }

    static object note(Arguments arguments) {
        noted.clear();
        for (const object x : arguments) noted += show(x) + " ";
        return parse(answer).release();
    }

    // Passes nine arguments whatever the routine takes. A stub for n parameters must use the first
    // n and leave the rest.
    static int call_with_nine(std::string_view routine) {
        const Owned stub(CallBack(parse(routine)));
        return pointer<int(unsigned, ...)>(stub)(0x80000000, 2, 3, 4, 5, 6, 7, 8, -1);
    }

    // Static because `note` is called through a plain function pointer, without a fixture object.
    static inline std::string noted, answer;
    std::vector<RoutineEntry> routines;
    std::span<const RoutineEntry> saved = rt00;
};

TEST_F(CallBacks, EachCountOfArgumentsArrivesUnsigned) {
    // As a result this is cut to 4294967294, whose 32 bits are -2 as an int.
    answer = "4294967294.5";
    std::string expected;
    // `expected` grows after the check, so round n compares the first n arguments. The last entry
    // of the list just adds the tenth round, for nine arguments.
    for (int count = 0;
         const char* next : {"2147483648.0", "2", "3", "4", "5", "6", "7", "8", "4294967295.0", ""}) {
        for (const std::string& routine : {std::to_string(count), "{43, " + std::to_string(count) + "}"}) {
            // Replaces the text of the previous call, which would otherwise match if the stub did
            // nothing.
            noted = "not called";
            EXPECT_EQ(call_with_nine(routine), -2);
            EXPECT_EQ(noted, expected);
        }
        expected += std::string(next) + " ";
        ++count;
    }
}

// Only the 32-bit conventions have callers that do not align the stack.
TEST_F(CallBacks, RoutinesRunOnAnAlignedStack) {
    // Static, so that the lambda below needs no capture and converts to a plain function pointer.
    static int (*stack_misalignment)();
    const Owned name(make_sequence({library(FOREIGN_LIBRARY), NewString("stack_misalignment")}));
    stack_misalignment = pointer<int()>(Owned(DefineCVar(name)));
    routines[1].address = [](Arguments) -> object { return stack_misalignment(); };
    int removed = 0;
    const object caller = foreign(WIDE ? "apply" : "call_with_nine", {CT_UINT, CT_UINT}, CT_INT);
    EXPECT_EQ(show(c_func(caller, {CallBack(1), make_address(&removed)})), "0");
}

TEST_F(CallBacks, NothingRunsOnceTheRunIsEnding) {
    answer = "7";
    // With gameover set the stub must give 0 and not the answer 7. It is a global, so it is reset
    // for the tests that follow.
    gameover = true;
    EXPECT_EQ(call_with_nine("1"), 0);
    gameover = false;
}

TEST_F(CallBacks, MisuseIsFatal) {
    answer = "{}";
    EXPECT_FATAL(call_with_nine("1"), "call-back: an integer was expected, not a sequence");
    // Ten parameters are one more than a stub takes; 11 is the first number past the table, which
    // holds 0 to 10.
    EXPECT_FATAL(CallBack(10), "routine has too many parameters for call-back");
    EXPECT_FATAL(CallBack(11), "call_back() expects a valid routine id");
    EXPECT_FATAL(CallBack(parse("{43, -1}")), "call_back() expects a valid routine id");
    EXPECT_FATAL(CallBack(parse("{45, 1}")), "for cdecl, use call_back({'+', routine_id})");
    EXPECT_FATAL(CallBack(parse("{43}")), "call_back() argument must be routine_id, or {'+', routine_id}");
}

}  // namespace
