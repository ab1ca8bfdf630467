/*
 * Offers memory, crash and number-conversion services, most of them passed straight to the
 * machine. The conversions to and from bytes and bits are worked out here, with the lowest digit
 * first in each sequence, and use the library's own arithmetic where a value may outgrow an
 * integer.
 */
#include "stdlib/machine.h"

#include <climits>

#include "runtime/convert.h"
#include "runtime/memory.h"
#include "runtime/sequences.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

constexpr int WORD_BYTES = 4;
constexpr int BYTE_VALUES = 256;
constexpr int INTEGER_BITS = 29;  // those whose masks and sums are all integers

// Takes x's last digit in this base off it. The digit has the sign of x.
object take_digit(Owned& x, int base) {
    // The digit is taken before x is replaced by the floor of its quotient: 258 in base 256 gives
    // 2 and leaves 1.
    const object digit = binary_op(REMAINDER, x, base);
    x = apply(FLOOR, apply(DIVIDE, x, base));
    return digit;
}

}  // namespace

object allocate(object bytes) { return machine(M_ALLOCATE, bytes); }
void free(object address) { machine_proc(M_FREE, address); }

object allocate_string(object text) {
    require_sequence("allocate_string()", text);
    const object address = allocate(length(text) + 1);
    // An address of 0 is returned as it is, with nothing written. Otherwise "abc" takes four
    // bytes, with the closing 0 at address + 3.
    if (number(address) != 0) {
        poke(Cell::BYTE, address, text);
        poke(Cell::BYTE, apply(PLUS, address, length(text)), 0);
    }
    return address;
}

void set_rand(object seed) {
    require_atom("set_rand()", seed);
    // The seed loses its fraction here, and Owned releases the new atom after the call.
    machine_proc(M_SET_RAND, Owned(make_atom(truncate<std::int64_t>(number(seed)))));
}

void tick_rate(object rate) { machine_proc(M_TICK_RATE, rate); }

void crash_message(object text) { machine_proc(M_CRASH_MESSAGE, text); }
void crash_file(object name) { machine_proc(M_CRASH_FILE, name); }
void crash_routine(object routine_id) { machine_proc(M_CRASH_ROUTINE, routine_id); }

object atom_to_float64(object atom) { return machine(M_ATOM_TO_FLOAT64, atom); }
object atom_to_float32(object atom) { return machine(M_ATOM_TO_FLOAT32, atom); }
object float64_to_atom(object bytes) { return machine(M_FLOAT64_TO_ATOM, bytes); }
object float32_to_atom(object bytes) { return machine(M_FLOAT32_TO_ATOM, bytes); }

object int_to_bytes(object atom) {
    require_atom("int_to_bytes()", atom);
    Owned rest(Ref(atom));
    SequenceBlock* bytes = NewS1(WORD_BYTES);
    for (object& byte : *bytes) byte = low_bits(Owned(take_digit(rest, BYTE_VALUES)));
    return to_object(bytes);
}

object bytes_to_int(object bytes) {
    const auto given = service_arguments(bytes, WORD_BYTES, "bytes_to_int()", "of four bytes");
    std::uint32_t word = 0;
    // Starts at the highest byte, which stands last: {2, 1, 0, 0} gives 0, 0, 1 and then 258. The
    // cast keeps the low eight bits of each element.
    for (int i = WORD_BYTES - 1; i >= 0; --i) {
        word = word << CHAR_BIT | static_cast<std::uint8_t>(get_pos_int("bytes_to_int()", given[i]));
    }
    return make_atom32(word);
}

object int_to_bits(object atom, object count) {
    require_atom("int_to_bits()", atom);
    const object bits = Repeat(0, count);
    const std::int32_t n = length(bits);
    // Small cases need only shifts: 5 in four bits gives {1, 0, 1, 0}.
    if (is_integer_valued(atom) && n <= INTEGER_BITS) {
        for (int i = 0; i < n; ++i) elements(bits)[i] = low_bits(atom) >> i & 1;
    } else {
        // Adding 2 to the power n gives a negative number its two's complement form, so -1 in 32
        // bits becomes 4294967295 and every bit is 1.
        Owned rest(number(atom) < 0 ? binary_op(PLUS, atom, apply(POWER, 2, n)) : Ref(atom));
        // Plain assignment is enough, since the slots hold the integer 0 from Repeat and have no
        // reference to release.
        for (object& bit : elements(bits)) bit = take_digit(rest, 2);
    }
    return bits;
}

object bits_to_int(object bits) {
    require_sequence("bits_to_int()", bits);
    Owned sum(0);
    Owned weight(1);
    for (const object bit : elements(bits)) {
        require_atom("bits_to_int()", bit);
        // Any atom but 0 counts as a set bit. {1, 0, 1} meets the weights 1, 2 and 4 and gives 5;
        // an empty sequence gives 0.
        if (number(bit) != 0) sum = apply(PLUS, sum, weight);
        weight = apply(PLUS, weight, weight);
    }
    return sum.release();
}

object allocate_low(object bytes) { return machine(M_ALLOCATE_LOW, bytes); }
void free_low(object address) { machine_proc(M_FREE_LOW, address); }
object dos_interrupt(object number, object registers) {
    return machine(M_DOS_INTERRUPT, packed(number, registers));
}
void use_vesa(object code) { machine_proc(M_USE_VESA, code); }
object get_vector(object number) { return machine(M_GET_VECTOR, number); }
void set_vector(object number, object address) { machine_proc(M_SET_VECTOR, packed(number, address)); }
void lock_memory(object address, object bytes) { machine_proc(M_LOCK_MEMORY, packed(address, bytes)); }

}  // namespace stdlib
