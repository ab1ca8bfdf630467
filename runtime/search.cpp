#include "runtime/search.h"

#include <algorithm>

#include "runtime/fatal.h"
#include "runtime/work_stack.h"

namespace runtime {
namespace {

int order(auto a, auto b) { return a > b ? 1 : a == b ? 0 : -1; }

// Two sequences under comparison in a walk over nested ones: the next pair of elements, how many pairs
// are left, and the answer when those are all equal.
struct Comparing {
    const object* left;
    const object* right;
    std::int32_t pairs_left;
    int by_length;
};

Comparing comparing(object a, object b) {
    return {elements(a).data(), elements(b).data(), std::min(length(a), length(b)),
            order(length(a), length(b))};
}

// Passes over equal pairs of elements up to the first pair of sequences, which it leaves next. Sets the
// answer when an earlier pair decides.
bool to_sequences(Comparing& now, int& answer) {
    const object* left = now.left;
    const object* right = now.right;
    std::int32_t rest = now.pairs_left;
    for (; rest > 0; ++left, ++right, --rest) {
        if (*left == *right) continue;
        if (is_sequence(*left) && is_sequence(*right)) break;
        if ((answer = compare(*left, *right)) != 0) return false;
    }
    now = {left, right, rest, now.by_length};
    return rest > 0;
}

// The order of two sequences whatever their depth, taking their pairs of elements in the order of a
// recursive walk.
[[gnu::noinline]] int compare_nested(object a, object b) {
    WorkStack<Comparing> way_back;
    Comparing now = comparing(a, b);
    int answer = 0;
    for (;;) {
        if (to_sequences(now, answer)) {
            const Comparing inner = comparing(*now.left, *now.right);
            way_back.push({now.left + 1, now.right + 1, now.pairs_left - 1, now.by_length});
            now = inner;
        } else if (answer != 0) {
            return answer;
        } else if (now.by_length != 0 || way_back.empty()) {
            return now.by_length;
        } else {
            now = way_back.pop();
        }
    }
}

// Those of the elements that are nested deeper than RECURSIVE_LEVELS go to the walk.
int compare_sequences(object a, object b, int level = 0) {
    const object* left = elements(a).data();
    const object* right = elements(b).data();
    const std::int32_t common = std::min(length(a), length(b));
    for (std::int32_t i = 0; i < common; ++i) {
        if (left[i] == right[i]) continue;
        int result = 0;
        if (is_atom(left[i]) || is_atom(right[i])) {
            result = compare(left[i], right[i]);
        } else {
            result = level < RECURSIVE_LEVELS ? compare_sequences(left[i], right[i], level + 1)
                                              : compare_nested(left[i], right[i]);
        }
        if (result != 0) return result;
    }
    return order(length(a), length(b));
}

// Passes over integers that differ from n. Whole runs are tested without a branch, several at a time.
const object* skip_other_integers(const object* from, const object* to, object n) {
    constexpr int RUN = 16;
    for (; to - from >= RUN; from += RUN) {
        int stop = 0;
        for (int i = 0; i < RUN; ++i) stop |= (from[i] == n ? -1 : 0) | (is_counted(from[i]) ? -1 : 0);
        if (stop != 0) break;
    }
    while (from != to && *from != n && is_integer(*from)) ++from;
    return from;
}

// The first element of the range that equals x, or its end.
const object* next_equal(const object* from, const object* to, object x) {
    for (; from != to; ++from) {
        if (is_integer(x)) from = skip_other_integers(from, to, x);
        if (from == to || equal(*from, x)) break;
    }
    return from;
}

}  // namespace

int compare(object a, object b) {
    if (is_integer(a) && is_integer(b)) return order(a, b);
    if (is_atom(a)) return is_atom(b) ? order(number(a), number(b)) : -1;
    return is_atom(b) ? 1 : compare_sequences(a, b);
}

bool equal(object a, object b) {
    if (a == b) return true;
    if (is_atom(a)) return is_atom(b) && number(a) == number(b);
    return is_sequence(b) && length(a) == length(b) && compare_sequences(a, b) == 0;
}

std::int32_t find(object x, object s) {
    if (is_atom(s)) RTFatal("second argument of find() must be a sequence");
    if (is_double(x) && compare(x, x) != 0) return 0;  // a not-a-number is never found
    const SequenceBlock& haystack = *sequence_block(s);
    const object* found = next_equal(haystack.begin(), haystack.end(), x);
    return found == haystack.end() ? 0 : static_cast<std::int32_t>(found - haystack.begin()) + 1;
}

std::int32_t q_match(object pattern, object s) {
    if (is_atom(pattern)) RTFatal("first argument of match() must be a sequence");
    if (is_atom(s)) RTFatal("second argument of match() must be a sequence");
    if (length(pattern) == 0) RTFatal("first argument of match() must be a non-empty sequence");
    if (length(pattern) > length(s)) return 0;

    const std::span<const object> wanted = elements(pattern);
    const object* begin = elements(s).data();
    const object* too_late = begin + (length(s) - length(pattern)) + 1;
    for (const object* start = begin; (start = next_equal(start, too_late, wanted[0])) != too_late; ++start) {
        if (std::equal(wanted.begin() + 1, wanted.end(), start + 1, equal)) {
            return static_cast<std::int32_t>(start - begin) + 1;
        }
    }
    return 0;
}

}  // namespace runtime
