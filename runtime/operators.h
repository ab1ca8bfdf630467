// The language's operators on any operands: atoms directly, sequences element by element at every depth.
// An integer result that leaves the integer range becomes a double; a double never turns back.
#pragma once

#include "runtime/arithmetic.h"
#include "runtime/opcodes.h"

namespace runtime {

// A row has either the two binary functions or the two unary ones.
struct Operator {
    Opcode opcode;
    object (*integers)(object, object) = nullptr;
    object (*doubles)(double, double) = nullptr;
    object (*integer)(object) = nullptr;
    object (*real)(double) = nullptr;

    constexpr Operator(Opcode op, decltype(integers) i, decltype(doubles) d)
        : opcode(op), integers(i), doubles(d) {}
    constexpr Operator(Opcode op, decltype(integer) i, decltype(real) d) : opcode(op), integer(i), real(d) {}
};

inline constexpr Operator optable[] = {
    {LESS, less, Dless},
    {GREATEREQ, greatereq, Dgreatereq},
    {EQUALS, equals, Dequals},
    {NOTEQ, noteq, Dnoteq},
    {LESSEQ, lesseq, Dlesseq},
    {GREATER, greater, Dgreater},
    {NOT, q_not, Dnot},
    {AND, q_and, Dand},
    {OR, q_or, Dor},
    {MINUS, minus, Dminus},
    {PLUS, add, Dadd},
    {UMINUS, uminus, Duminus},
    {MULTIPLY, multiply, Dmultiply},
    {DIVIDE, divide, Ddivide},
    {OR_BITS, or_bits, Dor_bits},
    {XOR_BITS, xor_bits, Dxor_bits},
    {SQRT, q_sqrt, Dq_sqrt},
    {NOT_BITS, not_bits, Dnot_bits},
    {AND_BITS, and_bits, Dand_bits},
    {RAND, Random, DRandom},
    {REMAINDER, qremainder, Dremainder},
    {POWER, power, Dpower},
    {ARCTAN, q_arctan, Dq_arctan},
    {LOG, q_log, Dq_log},
    {SIN, q_sin, Dq_sin},
    {COS, q_cos, Dq_cos},
    {TAN, q_tan, Dq_tan},
    {FLOOR, q_floor, Dq_floor},
    {XOR, q_xor, Dxor},
};

// An opcode's row, for code that is compiled once for each operator.
template <Opcode Op>
constexpr Operator operator_of = [] {
    const Operator* row = optable;
    while (row->opcode != Op) ++row;
    return *row;
}();

// The opcode must have a row of the right kind.
object binary_op(Opcode op, object a, object b);
object unary_op(Opcode op, object a);

// The same for two atoms.
template <Opcode Op>
QELM_INLINE object binary_op_a(object a, object b) {
    constexpr Operator row = operator_of<Op>;
    return is_integer(a) && is_integer(b) ? row.integers(a, b) : row.doubles(number(a), number(b));
}

}  // namespace runtime
