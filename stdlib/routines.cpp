/*
 * Builds a constant table that makes typed C++ routines callable through one uniform signature,
 * and appends it to a table of the caller's. For each routine global() instantiates an adapter,
 * which unpacks an argument list into the parameters, and takes the parameter count from the
 * routine's own type. The position in the caller's table is known only at run time, so
 * list_routines() fills that in.
 */
#include "stdlib/routines.h"

#include <type_traits>
#include <utility>

#include "runtime/allocator.h"
#include "stdlib/dll.h"
#include "stdlib/file.h"
#include "stdlib/machine.h"
#include "stdlib/misc.h"
#include "stdlib/sort.h"
#include "stdlib/wildcard.h"

namespace stdlib {

using runtime::Arguments;
using runtime::RoutineEntry;

namespace {

// Entries carry these numbers negated as their file_num, so MISC becomes -2 and SORT becomes -16.
enum Module { MISC = 2, WILDCARD = 3, MACHINE = 7, DLL = 14, FILES = 15, SORT = 16 };

// Only the type of the pointer is used, so the count in an entry cannot differ from the routine's
// declaration.
template <typename Result, typename... Parameters>
constexpr int parameter_count(Result (*)(Parameters...)) {
    return sizeof...(Parameters);
}

// Spreads the arguments over the routine's parameters. A procedure answers 0.
template <auto routine>
object adapter(Arguments arguments) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->object {
        if constexpr (std::is_void_v<decltype(routine(arguments[I]...))>) {
            routine(arguments[I]...);
            return 0;
        } else {
            // A bool result, such as that of wildcard_match(), becomes the object 0 or 1 in this
            // conversion.
            return routine(arguments[I]...);
        }
    }
    (std::make_index_sequence<parameter_count(routine)>());
}

// The routine is a template argument, so each one gets an adapter of its own, whose plain address
// can stand in a constant table. The name is passed separately because it may differ from the C++
// name, as with sprint_object.
template <auto routine>
constexpr RoutineEntry global(Module module, std::string_view name) {
    return {
        .name = name, .address = adapter<routine>, .file_num = -module, .num_args = parameter_count(routine)};
}

// The forms on objects of the routines that also have one for the system's own use.
object sprint_object(object x) { return runtime::NewString(sprint(x)); }
// An overloaded name cannot be deduced as an `auto` template argument. The declared pointer type
// picks the one overload that takes objects, here and for lower().
constexpr void (*pretty_print_object)(object, object, object) = pretty_print;
constexpr object (*lower_object)(object) = lower;

// The order here decides the sequence numbers, so inserting an entry shifts the number of every
// later one.
constexpr RoutineEntry STANDARD_ROUTINES[] = {
    global<instance>(MISC, "instance"),
    global<sleep>(MISC, "sleep"),
    global<reverse>(MISC, "reverse"),
    global<sprint_object>(MISC, "sprint"),
    global<pretty_print_object>(MISC, "pretty_print"),
    global<arccos>(MISC, "arccos"),
    global<arcsin>(MISC, "arcsin"),

    global<lower_object>(WILDCARD, "lower"),
    global<upper>(WILDCARD, "upper"),
    global<wildcard_match>(WILDCARD, "wildcard_match"),
    global<wildcard_file>(WILDCARD, "wildcard_file"),

    global<allocate>(MACHINE, "allocate"),
    global<free>(MACHINE, "free"),
    global<allocate_low>(MACHINE, "allocate_low"),
    global<free_low>(MACHINE, "free_low"),
    global<dos_interrupt>(MACHINE, "dos_interrupt"),
    global<set_rand>(MACHINE, "set_rand"),
    global<use_vesa>(MACHINE, "use_vesa"),
    global<crash_message>(MACHINE, "crash_message"),
    global<crash_file>(MACHINE, "crash_file"),
    global<crash_routine>(MACHINE, "crash_routine"),
    global<tick_rate>(MACHINE, "tick_rate"),
    global<get_vector>(MACHINE, "get_vector"),
    global<set_vector>(MACHINE, "set_vector"),
    global<lock_memory>(MACHINE, "lock_memory"),
    global<atom_to_float64>(MACHINE, "atom_to_float64"),
    global<atom_to_float32>(MACHINE, "atom_to_float32"),
    global<float64_to_atom>(MACHINE, "float64_to_atom"),
    global<float32_to_atom>(MACHINE, "float32_to_atom"),
    global<int_to_bytes>(MACHINE, "int_to_bytes"),
    global<bytes_to_int>(MACHINE, "bytes_to_int"),
    global<int_to_bits>(MACHINE, "int_to_bits"),
    global<bits_to_int>(MACHINE, "bits_to_int"),
    global<allocate_string>(MACHINE, "allocate_string"),
    global<register_block>(MACHINE, "register_block"),
    global<unregister_block>(MACHINE, "unregister_block"),
    global<check_all_blocks>(MACHINE, "check_all_blocks"),

    global<open_dll>(DLL, "open_dll"),
    global<define_c_var>(DLL, "define_c_var"),
    global<define_c_proc>(DLL, "define_c_proc"),
    global<define_c_func>(DLL, "define_c_func"),
    global<call_back>(DLL, "call_back"),
    global<free_console>(DLL, "free_console"),

    global<seek>(FILES, "seek"),
    global<where>(FILES, "where"),
    global<flush>(FILES, "flush"),
    global<lock_file>(FILES, "lock_file"),
    global<unlock_file>(FILES, "unlock_file"),
    global<dir>(FILES, "dir"),
    global<current_dir>(FILES, "current_dir"),
    global<chdir>(FILES, "chdir"),
    global<allow_break>(FILES, "allow_break"),
    global<check_break>(FILES, "check_break"),
    global<walk_dir>(FILES, "walk_dir"),

    global<sort>(SORT, "sort"),
    global<custom_sort>(SORT, "custom_sort"),
};

}  // namespace

void list_routines(std::vector<RoutineEntry>& table) {
    for (RoutineEntry routine : STANDARD_ROUTINES) {
        // Read before the push, the size is the number of entries in front of this one. In a table
        // that already holds 10, the first routine gets 11.
        routine.seq_num = static_cast<int>(table.size()) + 1;
        table.push_back(routine);
    }
}

}  // namespace stdlib
