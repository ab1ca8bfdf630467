#include "stdlib/misc.h"

#include <algorithm>

#include "runtime/printing.h"
#include "runtime/stack_guard.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

void append_text(std::string& text, object x, std::size_t limit) {
    if (is_atom(x)) {
        text += atom_text(x);
        return;
    }
    check_nesting();
    text += '{';
    for (const object& element : elements(x)) {
        if (text.size() > limit) return;
        if (&element != elements(x).data()) text += ',';
        append_text(text, element, limit);
    }
    text += '}';
}

}  // namespace

object instance() { return machine(M_INSTANCE, 0); }

void sleep(object seconds) {
    require_atom("sleep()", seconds);
    if (number(seconds) >= 0) machine_proc(M_SLEEP, seconds);
}

object reverse(object s) {
    require_sequence("reverse()", s);
    SequenceBlock* reversed = NewS1(length(s));
    std::transform(elements(s).rbegin(), elements(s).rend(), reversed->begin(),
                   [](object x) { return Ref(x); });
    return to_object(reversed);
}

// 2 * arctan(x / (1 + sqrt(1 - x * x)))
object arcsin(object x) {
    const Owned cosine = apply(SQRT, apply(MINUS, 1, apply(MULTIPLY, x, x)));
    return binary_op(MULTIPLY, 2, apply(ARCTAN, apply(DIVIDE, x, apply(PLUS, 1, cosine))));
}

object arccos(object x) { return binary_op(MINUS, Owned(NewDouble(PI_HALF)), Owned(arcsin(x))); }

std::string sprint(object x, std::size_t limit) {
    std::string text;
    append_text(text, x, limit);
    return text;
}

}  // namespace stdlib
