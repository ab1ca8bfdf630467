#include "runtime/printing.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/stack_guard.h"
#include "runtime/text_writer.h"

namespace runtime {
namespace {

constexpr int SIGNIFICANT_DIGITS = 10;
constexpr int RIGHT_MARGIN = 8;
constexpr int INDENT = 2;
constexpr int MAX_INDENTED_LEVEL = 50000;
constexpr std::int64_t ENDLESS_LINE = std::numeric_limits<std::int64_t>::max();

struct Printer {
    TextWriter& out;
    bool pretty;
    std::int64_t width;
    std::int64_t chars = 0;  // on this line; braces and commas count as well
    int level = 0;

    void put(char c) {
        out.put(c);
        ++chars;
    }

    void new_line() {
        out.put('\n');
        chars = 0;
    }

    void cut_line(int room_needed) {
        if (chars + room_needed > width) new_line();
    }

    void indent() {
        if (chars > 0) new_line();
        chars = INDENT * level;
        out.fill(' ', chars);
    }

    void rPrint(object x) {
        if (is_sequence(x)) return print_sequence(x);
        const std::string_view text = atom_text(x);
        out.put(text);
        chars += std::ssize(text);
    }

    void print_sequence(object s) {
        check_nesting();
        if (pretty && level == DEEP_LEVEL) check_indented_depth(s);
        const bool several_lines = pretty && needs_several_lines(s);
        cut_line(ROOM_FOR_BRACE);
        put('{');
        ++level;
        for (const object& element : elements(s)) {
            if (&element != elements(s).data()) {
                put(',');
                cut_line(ROOM_FOR_ELEMENT);
            }
            if (several_lines) indent();
            rPrint(element);
        }
        --level;
        if (several_lines) indent();
        put('}');
    }
};

void probe_depth(object s, int level) {
    check_nesting();
    if (level > MAX_INDENTED_LEVEL) nested_too_deeply();
    for (const object element : elements(s)) {
        if (is_sequence(element)) probe_depth(element, level + 1);
    }
}

}  // namespace

std::string_view atom_text(object atom) {
    static char text[sizeof "-1.234567891e+308"];
    if (is_integer(atom)) return {text, std::to_chars(text, std::end(text), atom).ptr};
    const double value = double_block(atom)->value;
    return {text,
            std::to_chars(text, std::end(text), value, std::chars_format::general, SIGNIFICANT_DIGITS).ptr};
}

bool needs_several_lines(object s) {
    return std::ranges::any_of(elements(s), [](object x) { return is_sequence(x) && length(x) > 0; });
}

void check_indented_depth(object s) { probe_depth(s, DEEP_LEVEL); }

void StdPrint(object file, object x, bool pretty) {
    TextWriter out(which_file(file, FILE_WRITE));
    Printer{out, pretty, pretty ? col_max - RIGHT_MARGIN : ENDLESS_LINE}.rPrint(x);
    if (pretty) out.put('\n');
    out.flush();
}

}  // namespace runtime
