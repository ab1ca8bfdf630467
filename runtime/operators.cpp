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

// Which operands of a result under way are atoms, going with each element. A unary operator has only
// the left one.
enum Shape { BOTH_SEQUENCES, LEFT_ATOM, RIGHT_ATOM, ONLY_LEFT };

// A result under way in a walk over nested operands: the operands, which stay in place for as long as it
// is being made, and how many of its elements are made.
struct Making {
    SequenceBlock* result;
    const object* left;
    const object* right;
    std::int32_t made;
    Shape shape;
};

template <Opcode Op>
QELM_INLINE Making begin_making(const object* a, const object* b) {
    if constexpr (is_unary<Op>) {
        return {NewS1(length(*a)), elements(*a).data(), nullptr, 0, ONLY_LEFT};
    } else {
        if (is_atom(*a)) return {NewS1(length(*b)), a, elements(*b).data(), 0, LEFT_ATOM};
        if (is_atom(*b)) return {NewS1(length(*a)), elements(*a).data(), b, 0, RIGHT_ATOM};
        if (length(*a) != length(*b)) lengths_differ(*a, *b);
        return {NewS1(length(*a)), elements(*a).data(), elements(*b).data(), 0, BOTH_SEQUENCES};
    }
}

// Makes the elements of atoms, up to the first that needs a walk of its own or to the end. False when it
// stops at such an element, which is then the next to be made.
template <Opcode Op, Shape S>
QELM_INLINE bool make_atoms(Making& now) {
    constexpr Operator row = operator_of<Op>;
    object* out = now.result->begin();
    const object* left = now.left;
    const object* right = now.right;
    const std::int32_t n = now.result->length;
    for (std::int32_t i = now.made; i < n; ++i) {
        const object x = S == LEFT_ATOM ? *left : left[i];
        if constexpr (S == ONLY_LEFT) {
            if (is_integer(x)) [[likely]] {
                out[i] = row.integer(x);
            } else if (is_atom(x)) {
                out[i] = row.real(number(x));
            } else {
                now.made = i;
                return false;
            }
        } else {
            const object y = S == RIGHT_ATOM ? *right : right[i];
            if (is_integer(x) && is_integer(y)) [[likely]] {
                out[i] = row.integers(x, y);
            } else if (is_atom(x) && is_atom(y)) {
                out[i] = row.doubles(number(x), number(y));
            } else {
                now.made = i;
                return false;
            }
        }
    }
    return true;
}

template <Opcode Op>
QELM_INLINE bool make_atoms_of_any_shape(Making& now) {
    if constexpr (is_unary<Op>) {
        return make_atoms<Op, ONLY_LEFT>(now);
    } else {
        switch (now.shape) {
        case LEFT_ATOM: return make_atoms<Op, LEFT_ATOM>(now);
        case RIGHT_ATOM: return make_atoms<Op, RIGHT_ATOM>(now);
        default: return make_atoms<Op, BOTH_SEQUENCES>(now);
        }
    }
}

// The operator over operands of which one at least is a sequence, whatever their depth. Elements come
// in the order in which a recursive walk would take them, so the same error is found first.
template <Opcode Op>
[[gnu::noinline]] object walk(object a, object b) {
    WorkStack<Making> way_back;
    Making now = begin_making<Op>(&a, &b);
    for (;;) {
        if (!make_atoms_of_any_shape<Op>(now)) {
            const object* x = now.shape == LEFT_ATOM ? now.left : now.left + now.made;
            const object* y = nullptr;
            if constexpr (!is_unary<Op>) y = now.shape == RIGHT_ATOM ? now.right : now.right + now.made;
            way_back.push(now);
            now = begin_making<Op>(x, y);
            continue;
        }
        const object made = to_object(now.result);
        if (way_back.empty()) return made;
        now = way_back.pop();
        now.result->begin()[now.made++] = made;
    }
}

template <Opcode Op>
object over_sequences(object a, object b, int level);

template <Opcode Op>
QELM_INLINE object apply(object a, object b, int level) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a) && is_integer(b)) [[likely]]
        return row.integers(a, b);
    if (is_atom(a) && is_atom(b)) return row.doubles(number(a), number(b));
    return level < RECURSIVE_LEVELS ? over_sequences<Op>(a, b, level + 1) : walk<Op>(a, b);
}

// Operands at this level of nesting, of which one at least is a sequence. Those of their elements that
// are nested deeper than RECURSIVE_LEVELS go to the walk.
template <Opcode Op>
[[gnu::noinline]] object over_sequences(object a, object b, int level) {
    if (is_atom(a)) {
        return generate_like(
            b, [a, right = elements(b).data(), level](int i) { return apply<Op>(a, right[i], level); });
    }
    const object* left = elements(a).data();
    if (is_atom(b)) {
        return generate_like(a, [left, b, level](int i) { return apply<Op>(left[i], b, level); });
    }
    if (length(a) != length(b)) lengths_differ(a, b);
    return generate_like(
        a, [left, right = elements(b).data(), level](int i) { return apply<Op>(left[i], right[i], level); });
}

template <Opcode Op>
object apply_unary(object a, int level) {
    constexpr Operator row = operator_of<Op>;
    if (is_integer(a)) return row.integer(a);
    if (is_atom(a)) return row.real(number(a));
    if (level >= RECURSIVE_LEVELS) return walk<Op>(a, 0);
    return generate_like(
        a, [items = elements(a).data(), level](int i) { return apply_unary<Op>(items[i], level + 1); });
}

// Every operator has loops of its own, in which its functions are inline. A unary one ignores b.
template <Opcode Op>
object apply_any(object a, object b) {
    if constexpr (is_unary<Op>) {
        return apply_unary<Op>(a, 0);
    } else {
        constexpr Operator row = operator_of<Op>;
        if (is_integer(a) && is_integer(b)) [[likely]]
            return row.integers(a, b);
        return is_atom(a) && is_atom(b) ? row.doubles(number(a), number(b)) : over_sequences<Op>(a, b, 0);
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
