#include <algorithm>
#include <type_traits>

#include "runtime/convert.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/printing.h"
#include "runtime/stack_guard.h"
#include "runtime/text_writer.h"
#include "stdlib/misc.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

enum AsciiOption { NUMBERS_ONLY, CHARACTERS_BESIDE, QUOTED_STRINGS, CHARACTERS_ALONE };

struct PrettyPrinter {
    TextWriter& out;
    const PrettyOptions& options;
    std::int64_t chars = options.start_col;  // on this line
    std::int64_t line_count = 0;
    int level = 0;
    bool cut_short = false;

    void pretty_out(std::string_view text) {
        out.put(text);
        chars += std::ssize(text);
    }

    void pretty_out(char c) {
        out.put(c);
        ++chars;
        if (c == '\n') ++line_count;
    }

    void new_line() {
        pretty_out('\n');
        chars = 0;
    }

    void cut_line(int room_needed) {
        if (chars + room_needed > options.end_col) new_line();
    }

    void indent() {
        if (chars > 0) new_line();
        chars = std::max<std::int64_t>(std::int64_t{level} * options.indent + options.start_col - 1, 0);
        out.fill(' ', chars);
    }

    bool out_of_lines() {
        if (line_count < options.line_max) return false;
        if (!std::exchange(cut_short, true)) pretty_out(" ...");
        return true;
    }

    bool is_character(object x) const {
        return is_integer_valued(x) && number(x) >= options.ascii_min && number(x) <= options.ascii_max;
    }

    bool is_string(object s) const {
        return std::ranges::all_of(elements(s), [this](object x) { return is_character(x); });
    }

    // Out of line, so that its texts take no room in each frame of the recursion.
    [[gnu::noinline]] void print_atom(object x) {
        const bool as_character = options.ascii != NUMBERS_ONLY && is_character(x);
        if (!as_character || options.ascii < CHARACTERS_ALONE) {
            pretty_out(formatted(is_integer_valued(x) ? options.int_format : options.fp_format, x));
        }
        if (as_character) pretty_out(std::string{'\'', doChar(x), '\''});
    }

    // The line limit is otherwise tested only after an element, which the way down a deep value never gets
    // to.
    bool stops_at_depth(object s) {
        if (level < DEEP_LEVEL) return false;
        if (out_of_lines()) return true;
        check_nesting();
        if (level == DEEP_LEVEL) check_indented_depth(s);
        return false;
    }

    void rPrint(object x) {
        if (is_atom(x)) return print_atom(x);
        if (stops_at_depth(x)) return;
        cut_line(ROOM_FOR_BRACE);
        const bool several_lines = needs_several_lines(x);
        const bool quoted = options.ascii >= QUOTED_STRINGS && is_string(x);
        pretty_out(quoted ? '"' : '{');
        ++level;
        for (const object& element : elements(x)) {
            if (several_lines) indent();
            quoted ? pretty_out(doChar(element)) : rPrint(element);
            if (out_of_lines()) return;
            if (quoted || &element == &elements(x).back()) continue;
            pretty_out(',');
            cut_line(ROOM_FOR_ELEMENT);
        }
        --level;
        if (several_lines) indent();
        pretty_out(quoted ? '"' : '}');
    }
};

PrettyOptions options_from(std::span<const object> given) {
    PrettyOptions options;
    const auto take = [&given]<typename Option>(Option& option) {
        if (given.empty()) return;
        if constexpr (std::is_same_v<Option, std::string>) {
            option = MakeCString(given.front());
        } else {
            option = get_int(given.front());
        }
        given = given.subspan(1);
    };
    take(options.ascii);
    take(options.indent);
    take(options.start_col);
    take(options.end_col);
    take(options.int_format);
    take(options.fp_format);
    take(options.ascii_min);
    take(options.ascii_max);
    take(options.line_max);
    return options;
}

}  // namespace

void pretty_print(std::FILE* stream, object x, const PrettyOptions& options) {
    TextWriter out(stream);
    PrettyPrinter{out, options}.rPrint(x);
    out.flush();
}

void pretty_print(object file, object x, object options) {
    require_sequence("pretty_print()", options);
    pretty_print(which_file(file, FILE_WRITE), x, options_from(elements(options)));
}

}  // namespace stdlib
