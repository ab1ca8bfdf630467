/*
 * Finishes operators through the library for operands that the inline handlers pass on, such as
 * sequences.
 */
#include "executor/arithmetic.h"

namespace executor {
namespace {

object general_result(Opcode op, object x, object y) {
    // Floor division is done in two steps, and Owned holds the quotient between them.
    return op == FLOOR_DIV ? unary_op(FLOOR, Owned(binary_op(DIVIDE, x, y))) : binary_op(op, x, y);
}

}  // namespace

[[gnu::noinline]] Pc general_binary(Pc pc, Opcode op) {
    return deliver<2>(pc, general_result(op, pc[1].value(), pc[2].value()));
}

[[gnu::noinline]] Pc general_with_constant(Pc pc, Opcode op, object second) {
    const object result = general_result(op, pc[1].value(), second);
    // Only now, since the result is computed from this operand.
    discard(pc[1].slot());
    store(pc[3].value(), result);
    return pc + 4;
}

[[gnu::noinline]] Pc general_unary(Pc pc, Opcode op) { return deliver<1>(pc, unary_op(op, pc[1].value())); }

}  // namespace executor
