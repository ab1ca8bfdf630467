#include "stdlib/misc.h"

#include <algorithm>

#include "runtime/printing.h"
#include "runtime/work_stack.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

// A sequence under way, and the next of its elements to write.
struct Writing {
    object s;
    std::int32_t next;
};

// Once the text is longer than the limit, each sequence under way stops before its next element, so
// that only one whose last element is done gets its closing brace.
void append_text(std::string& text, object x, std::size_t limit) {
    if (is_atom(x)) {
        text += atom_text(x);
        return;
    }
    WorkStack<Writing> way_back;
    Writing now{x, 0};
    text += '{';
    for (;;) {
        if (now.next < length(now.s)) {
            if (text.size() <= limit) {
                const object element = elements(now.s)[now.next];
                if (now.next++ > 0) text += ',';
                if (is_atom(element)) {
                    text += atom_text(element);
                } else {
                    way_back.push(now);
                    now = {element, 0};
                    text += '{';
                }
                continue;
            }
        } else {
            text += '}';
        }
        if (way_back.empty()) return;
        now = way_back.pop();
    }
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
