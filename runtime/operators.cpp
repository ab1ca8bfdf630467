#include "runtime/operators.h"

#include <array>
#include <string>

#include "runtime/work_stack.h"

namespace runtime {
namespace {

[[noreturn]] void lengths_differ(object a, object b) {
    RTFatal("sequence lengths are not the same (" + std::to_string(length(a)) +
            " != " + std::to_string(length(b)) + ")");
}

template <Opcode Op>
constexpr bool is_unary = op_operands[Op] != "vvt";

// A new sequence as long as s, whose element at each offset is make(offset).
object generate_like(object s, auto make) {
    const std::int32_t n = length(s);
    SequenceBlock* result = NewS1(n);
    object* out = result->begin();
    for (std::int32_t i = 0; i < n; ++i) out[i] = make(i);
    return to_object(result);
}

// A result under way in a walk over nested operands: the operands of its next element, and how many
// elements it has. An atom operand goes with every element, so its pointer stays where it is.
struct Making {
    SequenceBlock* result;
    const object* left;
    const object* right;
    std::int32_t made;
    bool left_moves;
    bool right_moves;
};

// The operands are in place for as long as the result is being made. At least one is a sequence; a unary
// operator has only the left one.
template <Opcode Op>
Making begin_making(const object* a, const object* b) {
    if constexpr (is_unary<Op>) {
        return {NewS1(length(*a)), elements(*a).data(), nullptr, 0, true, false};
    } else {
        if (is_atom(*a)) return {NewS1(length(*b)), a, elements(*b).data(), 0, false, true};
        if (is_atom(*b)) return {NewS1(length(*a)), elements(*a).data(), b, 0, true, false};
        if (length(*a) != length(*b)) lengths_differ(*a, *b);
        return {NewS1(length(*a)), elements(*a).data(), elements(*b).data(), 0, true, true};
    }
}

// The operator over operands of which one at least is a sequence, whatever their depth. Elements come
// in the order in which a recursive walk would take them, so the same error is found first.
template <Opcode Op>
[[gnu::noinline]] object walk(object a, object b) {
    constexpr Operator row = operator_of<Op>;
    WorkStack<Making> way_back;
    Making now = begin_making<Op>(&a, &b);
    for (;;) {
        if (now.made < now.result->length) {
            const object* x = now.left;
            const object* y = now.right;
            now.left += now.left_moves;
            now.right += now.right_moves;
            object value;
            if constexpr (is_unary<Op>) {
                if (is_sequence(*x)) {
                    way_back.push(now);
                    now = begin_making<Op>(x, nullptr);
                    continue;
                }
                value = is_integer(*x) ? row.integer(*x) : row.real(number(*x));
            } else {
                if (is_sequence(*x) || is_sequence(*y)) {
                    way_back.push(now);
                    now = begin_making<Op>(x, y);
                    continue;
                }
                value = is_integer(*x) && is_integer(*y) ? row.integers(*x, *y)
                                                         : row.doubles(number(*x), number(*y));
            }
            now.result->begin()[now.made++] = value;
            continue;
        }
        const object made = to_object(now.result);
        if (way_back.empty()) return made;
        now = way_back.pop();
        now.result->begin()[now.made++] = made;
    }
}

template <Opcode Op>
QELM_INLINE object apply(object a, object b) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a) && is_integer(b)) [[likely]]
        return row.integers(a, b);
    return is_atom(a) && is_atom(b) ? row.doubles(number(a), number(b)) : walk<Op>(a, b);
}

// The outermost level is a plain loop, in which only nested elements go to the walk.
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
QELM_INLINE object apply_unary_element(object a) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a)) return row.integer(a);
    return is_atom(a) ? row.real(number(a)) : walk<Op>(a, 0);
}

template <Opcode Op>
object apply_unary(object a) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a)) return row.integer(a);
    if (is_atom(a)) return row.real(number(a));
    return generate_like(a,
                         [items = elements(a).data()](int i) { return apply_unary_element<Op>(items[i]); });
}

// Every operator has loops of its own, in which its functions are inline. A unary one ignores b.
template <Opcode Op>
object apply_any(object a, object b) {
    if constexpr (is_unary<Op>) {
        return apply_unary<Op>(a);
    } else {
        constexpr Operator row = operator_of<Op>;
        if (is_integer(a) && is_integer(b)) [[likely]]
            return row.integers(a, b);
        return is_atom(a) && is_atom(b) ? row.doubles(number(a), number(b)) : over_sequences<Op>(a, b);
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
