/*
 * Prints a value as indented text by walking it with an explicit stack, so that deeper nesting
 * adds no calls. An atom goes straight to print_atom(); a sequence is opened and its elements are
 * printed in turn, and a nested one puts its parent on the stack until its own closing bracket is
 * out. The output helpers keep the column, the line count and the level from which the layout is
 * decided, so text has to pass through them.
 */
#include <algorithm>
#include <type_traits>

#include "runtime/convert.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/printing.h"
#include "runtime/text_writer.h"
#include "runtime/work_stack.h"
#include "stdlib/misc.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

enum AsciiOption { NUMBERS_ONLY, CHARACTERS_BESIDE, QUOTED_STRINGS, CHARACTERS_ALONE };

// From this depth on, the line limit is tested before a sequence as well as after each element, so that a
// limited text of a deep value ends early.
constexpr int DEEP_LEVEL = 1000;

struct PrettyPrinter {
    TextWriter& out;
    const PrettyOptions& options;
    // With the default start of 1 this is above 0 from the outset, so even the first indent()
    // begins a new line.
    std::int64_t chars = options.start_col;  // on this line
    std::int64_t line_count = 0;
    int level = 0;
    bool cut_short = false;

    void pretty_out(std::string_view text) {
        out.put(text);
        chars += std::ssize(text);
    }

    // Only this overload counts lines, so a line end has to come as a single character to count
    // towards line_max.
    void pretty_out(char c) {
        out.put(c);
        ++chars;
        if (c == '\n') ++line_count;
    }

    void new_line() {
        pretty_out('\n');
        // The reset has to follow the output, which has just counted the line end itself as a
        // column.
        chars = 0;
    }

    void cut_line(int room_needed) {
        // With end_col 78 and 75 columns used, room for 3 still fits and room for 4 starts a new
        // line.
        if (chars + room_needed > options.end_col) new_line();
    }

    void indent() {
        if (chars > 0) new_line();
        // Level 2 with indent 2 and start_col 1 gives 4 blanks. The lower bound covers options
        // that would give a negative width, such as start_col 0 at level 0.
        chars = std::max<std::int64_t>(std::int64_t{level} * options.indent + options.start_col - 1, 0);
        out.fill(' ', chars);
    }

    bool out_of_lines() {
        if (line_count < options.line_max) return false;
        // The flag lets the mark be written once, however often the limit is tested afterwards.
        if (!std::exchange(cut_short, true)) pretty_out(" ...");
        return true;
    }

    bool is_character(object x) const {
        return is_integer_valued(x) && number(x) >= options.ascii_min && number(x) <= options.ascii_max;
    }

    bool is_string(object s) const {
        // An empty sequence passes, so from QUOTED_STRINGS on it prints as two quotes instead of
        // two braces.
        return std::ranges::all_of(elements(s), [this](object x) { return is_character(x); });
    }

    // Out of line, so that the walk's loop stays short.
    [[gnu::noinline]] void print_atom(object x) {
        // With the default formats, 65 prints as 65 under option 0, as 65'A' under 1 and 2, and as
        // 'A' under 3. An atom that is no character prints as a number under every option.
        const bool as_character = options.ascii != NUMBERS_ONLY && is_character(x);
        if (!as_character || options.ascii < CHARACTERS_ALONE) {
            pretty_out(formatted(is_integer_valued(x) ? options.int_format : options.fp_format, x));
        }
        if (as_character) pretty_out(std::string{'\'', doChar(x), '\''});
    }

    // The line limit is otherwise tested only after an element, which the way down a deep value never gets
    // to.
    bool stops_at_depth() { return level >= DEEP_LEVEL && out_of_lines(); }

    // A sequence under way: the next element to print, and its layout.
    struct Printing {
        object s;
        std::int32_t next;
        bool several_lines;
        bool quoted;
    };

    Printing open(object s) {
        cut_line(ROOM_FOR_BRACE);
        const Printing printing{s, 0, needs_several_lines(s),
                                options.ascii >= QUOTED_STRINGS && is_string(s)};
        pretty_out(printing.quoted ? '"' : '{');
        // Raised only after the opening bracket is out, and lowered before the closing one, so
        // both belong to the same level.
        ++level;
        return printing;
    }

    // Whether the text stops after this element. When it does, so does every enclosing sequence, with no
    // closing brackets.
    bool stops_after(const Printing& printing) {
        if (out_of_lines()) return true;
        // `next` is already past the element just printed, so {1,2} gets a comma after 1, where 1
        // < 2, but none after 2. The comma comes before the cut and so stays at the end of the old
        // line.
        if (!printing.quoted && printing.next < length(printing.s)) {
            pretty_out(',');
            cut_line(ROOM_FOR_ELEMENT);
        }
        return false;
    }

    void rPrint(object x) {
        if (is_atom(x)) return print_atom(x);
        WorkStack<Printing> way_back;
        Printing now = open(x);
        for (;;) {
            if (now.next < length(now.s)) {
                const object element = elements(now.s)[now.next++];
                if (now.several_lines) indent();
                if (now.quoted) {
                    pretty_out(doChar(element));
                } else if (is_atom(element)) {
                    print_atom(element);
                } else {
                    if (stops_at_depth()) return;
                    // The saved parent already points past this element, so after the pop it goes
                    // on with the following one.
                    way_back.push(now);
                    now = open(element);
                    continue;
                }
                if (stops_after(now)) return;
                continue;
            }
            --level;
            if (now.several_lines) indent();
            pretty_out(now.quoted ? '"' : '}');
            if (way_back.empty()) return;
            now = way_back.pop();
            // The nested sequence just closed is an element of this one, so it needs the same
            // comma and limit test as an atom.
            if (stops_after(now)) return;
        }
    }
};

PrettyOptions options_from(std::span<const object> given) {
    PrettyOptions options;
    // Each call uses up the front of `given`, so the calls below must keep the order of the
    // members. {2,4} sets ascii to 2 and indent to 4, and the rest keep their defaults; elements
    // after the ninth are ignored.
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
    // Has to come first, because elements() is then applied to the options as a sequence.
    require_sequence("pretty_print()", options);
    pretty_print(which_file(file, FILE_WRITE), x, options_from(elements(options)));
}

}  // namespace stdlib
