// The language's operators on any operands: atoms directly, sequences element by element at every depth.
// An integer result that leaves the integer range becomes a double; a double never turns back.
#pragma once

#include "runtime/object.h"
#include "runtime/opcodes.h"

namespace runtime {

object binary_op(Opcode op, object a, object b);
object unary_op(Opcode op, object a);

// The same for operands that the caller has no more use for. These take over the references, and build
// the result in an operand's block where nothing else holds it.
object binary_op_reusing(Opcode op, object a, object b);
object unary_op_reusing(Opcode op, object a);

}  // namespace runtime
