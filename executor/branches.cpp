/*
 * Holds the slower paths that the inline handlers of conditions and loops call. jump_unless comes
 * here for = unless both operands are integers, and endfor when the variable, limit or step is not
 * an integer. The Pc returned is where execution goes on.
 */
#include "executor/branches.h"

#include "runtime/search.h"

namespace executor {

void condition_is_no_atom(Pc pc) { RTFatal(pc, "true/false condition must be an ATOM"); }

[[gnu::noinline]] Pc jump_unless_equal(Pc pc) {
    // Compared first, since the discards give up the operands.
    const bool same = equal(pc[1].value(), pc[2].value());
    discard(pc[1].slot());
    discard(pc[2].slot());
    return jump_if<4>(!same, pc);
}

void check_loop_values(Pc pc, object current, object limit, object step) {
    if (is_sequence(current)) RTFatal(pc, "for-loop variable is not an atom");
    if (is_sequence(limit)) RTFatal(pc, "for-loop limit is not an atom");
    if (is_sequence(step)) RTFatal(pc, "for-loop increment is not an atom");
}

[[gnu::noinline]] Pc general_endfor(Pc pc, object step) {
    const object limit = pc[2].value();
    const object current = pc[3].value();
    check_loop_values(pc, current, limit, step);  // write() may have changed any of them
    if (is_integer(current) && is_integer(step)) {
        Owned next(binary_op_a<PLUS>(current, step));
        // The variable keeps its last value when the loop ends: with current 10, step 1 and limit
        // 10.5, the sum 11 is dropped and 10 stays.
        if (!within_limit(next, limit, step)) return pc + 5;
        store(pc[3].value(), next.release());
        return pc[1].destination();
    }
    // The same sum and comparison in doubles, so that a variable that alone holds its double keeps the block.
    const double next = number(current) + number(step);
    // A step of 0 counts as upward.
    const bool within = binary_op_a<LESS>(step, 0) ? operator_of<GREATEREQ>.doubles(next, number(limit))
                                                   : operator_of<LESSEQ>.doubles(next, number(limit));
    if (!within) return pc + 5;
    store_double(pc[3].value(), next);
    return pc[1].destination();
}

}  // namespace executor
