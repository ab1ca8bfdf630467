#include "runtime/external.h"

#include <bit>
#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "runtime/allocator.h"
#include "runtime/calling_convention.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/machine.h"
#include "runtime/platform.h"
#include "runtime/stack_guard.h"

namespace runtime {
namespace {

using platform::MachineValue;
using platform::ValueClass;

constexpr std::int32_t MAX_NAME_LENGTH = 1039;
constexpr std::int32_t MAX_SHOWN_NAME_LENGTH = 99;
constexpr std::string_view DEFINE_C = "define_c_proc/func";

struct CRoutine {
    std::uintptr_t address = 0;
    std::string name;  // as error messages show it
    std::vector<TypeCode> arg_types;
    TypeCode return_type = NO_RESULT;
};

std::vector<CRoutine> c_routine;

bool is_c_type(TypeCode type) { return type >= CT_SCHAR && type <= CT_DOUBLE; }
bool is_object_type(TypeCode type) { return type >= OT_INTEGER && type <= OT_OBJECT; }

bool is_unsigned(TypeCode type) {
    constexpr int KIND_SHIFT = 3 * CHAR_BIT;
    return type >> KIND_SHIFT == CT_UINT >> KIND_SHIFT;
}

ValueClass class_of(TypeCode type) {
    if (type == CT_DOUBLE) return ValueClass::DOUBLE;
    return type == CT_FLOAT ? ValueClass::FLOAT : ValueClass::WORD;
}

std::string checked_name(object name, std::string_view what) {
    if (!is_sequence(name)) RTFatal(std::string(what) + " must be a sequence");
    if (length(name) > MAX_NAME_LENGTH) RTFatal(std::string(what) + " is too long");
    return MakeCString(name);
}

// Defining

// `place` is an address, or {'+', address}.
CRoutine machine_code_routine(object place) {
    if (is_sequence(place)) {
        if (length(place) != 2) RTFatal("expected {'+', address} as second argument of define_c_proc/func");
        if (platform::QWINDOWS && get_pos_int(DEFINE_C, elements(place)[0]) != CDECL_MARK) {
            RTFatal("unsupported calling convention - use '+' for CDECL");
        }
        place = elements(place)[1];
    }
    constexpr int HEXADECIMAL = 16;
    CRoutine routine;
    routine.address = get_address(DEFINE_C, place);
    char digits[2 * sizeof routine.address];
    char* end = std::to_chars(digits, std::end(digits), routine.address, HEXADECIMAL).ptr;
    routine.name = "machine code routine at " + std::string(digits, end);
    return routine;
}

std::optional<CRoutine> library_routine(object library, object name) {
    const std::uintptr_t handle = get_address(DEFINE_C, library);
    const std::string text = checked_name(name, "routine name");
    const bool marked = platform::QWINDOWS && text.starts_with(CDECL_MARK);
    const auto address = platform::find_routine(handle, marked ? text.substr(1) : text);
    if (!address) return std::nullopt;
    CRoutine routine;
    routine.address = *address;
    if (length(name) <= MAX_SHOWN_NAME_LENGTH) routine.name = text.c_str();
    return routine;
}

TypeCode checked_type(object code, std::string_view complaint) {
    const auto type = static_cast<TypeCode>(get_int(code));
    if (is_object_type(type)) {
        ql_dll_exists = true;
    } else if (!is_c_type(type)) {
        RTFatal(complaint);
    }
    return type;
}

std::vector<TypeCode> argument_types(object codes) {
    if (!is_sequence(codes)) RTFatal("argument size list must be a sequence");
    std::vector<TypeCode> types;
    for (const object code : elements(codes)) {
        if (is_sequence(code)) RTFatal("argument type may not be a sequence");
        types.push_back(checked_type(code, "Invalid argument type"));
    }
    return types;
}

TypeCode result_type(object code) {
    if (is_sequence(code)) RTFatal("return type must be an atom");
    return get_int(code) == NO_RESULT ? NO_RESULT : checked_type(code, "Invalid return type");
}

// Calling

// The called code owns the reference that this takes.
object object_argument(TypeCode type, object x) {
    if (is_sequence(x)) {
        if (type != OT_SEQUENCE && type != OT_OBJECT) RTFatal("passing a sequence where an atom is required");
    } else if (type == OT_SEQUENCE) {
        RTFatal(is_integer(x) ? "passing an integer where a sequence is required"
                              : "passing an atom where a sequence is required");
    }
    return Ref(x);
}

// No type code is wider than 32 bits, so on x86-64 the signed ones serve for `long` as well, and the
// unsigned ones for pointers.
std::uint64_t argument_bits(TypeCode type, object x) {
    if (is_object_type(type)) return object_argument(type, x);
    if (is_sequence(x)) RTFatal("arguments to C routines must be atoms");
    if (type == CT_DOUBLE) return std::bit_cast<std::uint64_t>(number(x));
    if (type == CT_FLOAT) return std::bit_cast<std::uint32_t>(static_cast<float>(number(x)));
    if (is_unsigned(type)) return get_address("c_proc/c_func", x);
    return truncate<std::int64_t>(number(x));
}

object result_object(TypeCode type, std::uint64_t bits) {
    const auto word = static_cast<std::uint32_t>(bits);
    switch (type) {
    case NO_RESULT: return 0;
    case CT_DOUBLE: return NewDouble(std::bit_cast<double>(bits));
    case CT_FLOAT: return NewDouble(std::bit_cast<float>(word));
    case CT_SCHAR: return static_cast<std::int8_t>(word);
    case CT_UCHAR: return static_cast<std::uint8_t>(word);
    case CT_SHORT: return static_cast<std::int16_t>(word);
    case CT_USHORT: return static_cast<std::uint16_t>(word);
    default:
        if (is_object_type(type)) return static_cast<object>(word);
        return is_unsigned(type) ? make_atom32(word) : make_atom(static_cast<std::int32_t>(word));
    }
}

const CRoutine& routine_numbered(object number) {
    const std::int32_t index = get_pos_int("c_proc/c_func", number);
    if (static_cast<std::uint32_t>(index) >= c_routine.size()) {
        RTFatal("c_proc/c_func: bad routine number (" + std::to_string(index) + ")");
    }
    return c_routine[index];
}

void check_call(const CRoutine& routine, bool function, object arguments) {
    if (!is_sequence(arguments)) RTFatal("c_proc/c_func: argument list must be a sequence");
    if (function != (routine.return_type != NO_RESULT)) {
        RTFatal(routine.name + (function ? " does not return a value" : " returns a value"));
    }
    const std::size_t needed = routine.arg_types.size();
    if (elements(arguments).size() != needed) {
        RTFatal("C routine " + routine.name + "() needs " + std::to_string(needed) +
                (needed == 1 ? " argument, not " : " arguments, not ") + std::to_string(length(arguments)));
    }
    if (stack_is_low(needed * sizeof(MachineValue::bits))) SpaceMessage();
}

}  // namespace

object OpenDll(object name) {
    return make_address(platform::open_library(checked_name(name, "name for open_dll()")));
}

object DefineCVar(object library_and_name) {
    const auto given = service_arguments(library_and_name, 2, "define_c_var()", "{library, name}");
    const std::uintptr_t library = get_address(DEFINE_C, given[0]);
    const auto address = platform::find_variable(library, checked_name(given[1], "variable name"));
    return address ? make_address(*address) : -1;
}

object DefineC(object definition) {
    const auto given =
        service_arguments(definition, 4, DEFINE_C, "{library, name, argument types, return type}");
    const object library = given[0];
    if (is_sequence(library) && length(library) != 0) {
        RTFatal("first argument of define_c_proc/func must be an atom or an empty sequence");
    }
    auto routine = is_sequence(library) ? machine_code_routine(given[1]) : library_routine(library, given[1]);
    if (!routine) return -1;
    routine->arg_types = argument_types(given[2]);
    routine->return_type = result_type(given[3]);
    c_routine.push_back(std::move(*routine));
    return static_cast<object>(c_routine.size() - 1);
}

object call_c(bool function, object routine, object arguments) {
    const CRoutine& callee = routine_numbered(routine);
    check_call(callee, function, arguments);

    static std::vector<MachineValue> values;
    values.resize(callee.arg_types.size());
    for (std::size_t i = values.size(); i-- > 0;) {
        const TypeCode type = callee.arg_types[i];
        values[i] = {class_of(type), argument_bits(type, elements(arguments)[i])};
    }
    // A call-back may define more routines, which moves the table.
    const TypeCode return_type = callee.return_type;
    return result_object(return_type, platform::call_foreign(callee.address, values, class_of(return_type)));
}

void call_address(object address) {
    platform::call_foreign(get_address("call", address), {}, ValueClass::WORD);
}

}  // namespace runtime
