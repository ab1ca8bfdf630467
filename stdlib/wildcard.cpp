#include "stdlib/wildcard.h"

#include <algorithm>
#include <vector>

#include "platform_values.h"
#include "runtime/search.h"
#include "runtime/sequences.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

constexpr int TO_LOWER = 'a' - 'A';
constexpr object ANY_RUN = '*';
constexpr object ANY_ONE = '?';
constexpr object END_MARKER = -1;

struct CaseChange {
    char first;
    char last;
    int distance;
};

constexpr CaseChange LOWERING = {'A', 'Z', TO_LOWER};
constexpr CaseChange RAISING = {'a', 'z', -TO_LOWER};

// x + (x >= first and x <= last) * distance
object changed(object x, CaseChange change) {
    const Owned is_letter = apply(AND, apply(GREATEREQ, x, change.first), apply(LESSEQ, x, change.last));
    return binary_op(PLUS, x, apply(MULTIPLY, is_letter, change.distance));
}

using Text = std::span<const object>;

// With the marker after both, a pattern's last stretch can be found only at the end of the text.
std::vector<object> with_end_marker(object s) {
    require_sequence("wildcard_match()", s);
    std::vector<object> marked(elements(s).begin(), elements(s).end());
    marked.push_back(END_MARKER);
    return marked;
}

bool matches(object character, object wanted) { return equal(wanted, character) || equal(wanted, ANY_ONE); }

// The first place in the text that a stretch of pattern without stars matches. Empty if there is none.
Text qmatch(Text stretch, Text text) {
    const auto found = std::search(text.begin(), text.end(), stretch.begin(), stretch.end(), matches);
    return found == text.end() ? Text() : Text(found, stretch.size());
}

// What follows a star takes its first occurrence, and that choice is never taken back.
bool match_marked(Text pattern, Text text) {
    const auto is_star = [](object x) { return equal(x, ANY_RUN); };
    while (!pattern.empty() && !text.empty()) {
        if (matches(text.front(), pattern.front())) {
            pattern = pattern.subspan(1);
            text = text.subspan(1);
            continue;
        }
        if (!is_star(pattern.front())) return false;
        const auto first = std::ranges::find_if_not(pattern, is_star);
        if (equal(*first, END_MARKER)) return true;
        const auto last = std::find_if(first, pattern.end(), is_star);
        const Text found = qmatch({first, last}, text);
        if (found.empty()) return false;
        pattern = {last, pattern.end()};
        text = {found.end(), text.end()};
    }
    return pattern.empty() && text.empty();
}

Owned comparable_name(object name) {
    require_sequence("wildcard_file()", name);
    object result = platform::QWINDOWS ? upper(name) : Ref(name);
    if (find('.', result) == 0) Append(&result, result, '.');
    return Owned(result);
}

}  // namespace

object lower(object x) { return changed(x, LOWERING); }
object upper(object x) { return changed(x, RAISING); }

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= LOWERING.first && c <= LOWERING.last) c = static_cast<char>(c + LOWERING.distance);
    }
    return result;
}

bool wildcard_match(object pattern, object text) {
    return match_marked(with_end_marker(pattern), with_end_marker(text));
}

bool wildcard_file(object pattern, object name) {
    return wildcard_match(comparable_name(pattern), comparable_name(name));
}

}  // namespace stdlib
