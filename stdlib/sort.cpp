/*
 * Sorts a copy of a sequence with a Shell sort, so the argument keeps its order. Both public
 * routines differ only in the test they hand to shell_sort(), which runs insertion passes over
 * shrinking gaps and ends with gap 1.
 */
#include "stdlib/sort.h"

#include "runtime/convert.h"
#include "runtime/routine_table.h"
#include "runtime/search.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

// The gaps decide in which order equal elements end up.
constexpr std::size_t FIRST_GAP_DIVISOR = 10;
constexpr double GAP_DIVISOR = 3.5;

template <typename Precedes>
void insertion_pass(std::span<object> items, std::size_t gap, Precedes precedes) {
    for (std::size_t i = gap; i < items.size(); ++i) {
        // Objects are only moved about, and each is still held once after the pass, so no
        // reference counts change.
        const object moving = items[i];
        std::size_t place = i;
        for (; place >= gap && precedes(moving, items[place - gap]); place -= gap)
            items[place] = items[place - gap];
        items[place] = moving;
    }
}

template <typename Precedes>
object shell_sort(object s, Precedes precedes) {
    const object sorted = to_object(SequenceCopy(sequence_block(Ref(s))));
    // 100 elements give the gaps 11, 4, 2 and then 1. Adding 1 keeps the gap from reaching 0, and
    // fewer than 10 elements go straight to the last pass.
    std::size_t gap = elements(sorted).size() / FIRST_GAP_DIVISOR + 1;
    for (; gap > 1; gap = static_cast<std::size_t>(gap / GAP_DIVISOR) + 1) {
        insertion_pass(elements(sorted), gap, precedes);
    }
    insertion_pass(elements(sorted), 1, precedes);
    return sorted;
}

}  // namespace

object sort(object s) {
    require_sequence("sort()", s);
    return shell_sort(s, [](object a, object b) { return compare(a, b) < 0; });
}

object custom_sort(object routine_id, object s) {
    require_sequence("custom_sort()", s);
    return shell_sort(s, [id = get_int(routine_id)](object a, object b) {
        const object pair[] = {a, b};
        const Owned order(call_routine(id, pair));
        // A sequence as answer counts as "not before".
        return is_atom(order) && number(order) < 0;
    });
}

}  // namespace stdlib
