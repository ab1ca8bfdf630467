#include "runtime/operators.h"

#include <array>
#include <string>

#include "runtime/stack_guard.h"

namespace runtime {
namespace {

[[noreturn]] void lengths_differ(object a, object b) {
    RTFatal("sequence lengths are not the same (" + std::to_string(length(a)) +
            " != " + std::to_string(length(b)) + ")");
}

// A new sequence as long as s, whose element at each offset is make(offset).
object generate_like(object s, auto make) {
    check_nesting();
    const std::int32_t n = length(s);
    SequenceBlock* result = NewS1(n);
    object* out = result->begin();
    for (std::int32_t i = 0; i < n; ++i) out[i] = make(i);
    return to_object(result);
}

template <Opcode Op>
object over_sequences(object a, object b);

template <Opcode Op>
QELM_INLINE object apply(object a, object b) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a) && is_integer(b)) [[likely]]
        return row.integers(a, b);
    return is_atom(a) && is_atom(b) ? row.doubles(number(a), number(b)) : over_sequences<Op>(a, b);
}

template <Opcode Op>
[[gnu::noinline]] object over_sequences(object a, object b) {
    if (is_atom(a)) {
        return generate_like(b, [a, right = elements(b).data()](int i) { return apply<Op>(a, right[i]); });
    }
    const object* left = elements(a).data();
    if (is_atom(b)) return generate_like(a, [left, b](int i) { return apply<Op>(left[i], b); });
    if (length(a) != length(b)) lengths_differ(a, b);
    return generate_like(a,
                         [left, right = elements(b).data()](int i) { return apply<Op>(left[i], right[i]); });
}

template <Opcode Op>
object apply_unary(object a) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a)) return row.integer(a);
    if (is_atom(a)) return row.real(number(a));
    return generate_like(a, [items = elements(a).data()](int i) { return apply_unary<Op>(items[i]); });
}

// Every operator has loops of its own, in which its functions are inline. A unary one ignores b.
template <Opcode Op>
object apply_any(object a, object b) {
    if constexpr (op_operands[Op] == "vvt") {
        return apply<Op>(a, b);
    } else {
        return apply_unary<Op>(a);
    }
}

constexpr auto by_opcode = []<std::size_t... Row>(std::index_sequence<Row...>) {
    std::array<object (*)(object, object), MAX_OPCODE + 1> table{};
    ((table[optable[Row].opcode] = apply_any<optable[Row].opcode>), ...);
    return table;
}
(std::make_index_sequence<std::size(optable)>());

}  // namespace

object binary_op(Opcode op, object a, object b) { return by_opcode[op](a, b); }
object unary_op(Opcode op, object a) { return by_opcode[op](a, 0); }

}  // namespace runtime
