/*
 * Writes a value to a file as text, atoms as numbers and sequences as lists in braces, on one line
 * or broken and indented. StdPrint chooses the stream and the line width, and a Printer keeps the
 * column and the nesting level. Its recursive walk hands deep sequences to a loop with a stack of
 * its own, and both share that state.
 */
#include "runtime/printing.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/text_writer.h"
#include "runtime/work_stack.h"

namespace runtime {
namespace {

constexpr int SIGNIFICANT_DIGITS = 10;
constexpr int RIGHT_MARGIN = 8;
constexpr int INDENT = 2;
// No column gets past this, so cut_line never breaks a line when the output isn't pretty.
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
        // A line that cut_line has just started is still empty and is used as it is, which avoids
        // a blank line.
        if (chars > 0) new_line();
        chars = INDENT * level;
        out.fill(' ', chars);
    }

    void print_atom(object x) {
        const std::string_view text = atom_text(x);
        out.put(text);
        chars += std::ssize(text);
    }

    // A sequence under way: its elements, the next one to print, and its layout.
    struct Printing {
        const object* items;
        std::int32_t count;
        std::int32_t next;
        bool several_lines;
    };

    Printing open(object s) {
        const bool several_lines = pretty && needs_several_lines(s);
        cut_line(ROOM_FOR_BRACE);
        put('{');
        ++level;
        return {elements(s).data(), length(s), 0, several_lines};
    }

    void print_deep(object s) {
        WorkStack<Printing> way_back;
        Printing now = open(s);
        for (;;) {
            while (now.next < now.count) {
                const object element = now.items[now.next];
                // The step to the next element comes before any push, so a popped sequence resumes
                // after the one just printed.
                if (now.next++ > 0) {
                    put(',');
                    cut_line(ROOM_FOR_ELEMENT);
                }
                if (now.several_lines) indent();
                if (is_sequence(element)) {
                    way_back.push(now);
                    now = open(element);
                } else {
                    print_atom(element);
                }
            }
            // Lowered before the indent, so that the closing brace lines up with the line of its
            // elements' parent: {{1},{2}} gives {, then {1}, and {2} indented by 2, then } at
            // column 0.
            --level;
            if (now.several_lines) indent();
            put('}');
            if (way_back.empty()) return;
            now = way_back.pop();
        }
    }

    // The same layout as print_deep's, by recursion down to RECURSIVE_LEVELS.
    void print_sequence(object s) {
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
            if (is_atom(element)) {
                print_atom(element);
            } else if (level < RECURSIVE_LEVELS) {
                print_sequence(element);
            } else {
                print_deep(element);
            }
        }
        --level;
        if (several_lines) indent();
        put('}');
    }

    void rPrint(object x) { is_atom(x) ? print_atom(x) : print_sequence(x); }
};

}  // namespace

std::string_view atom_text(object atom) {
    // Shared by all calls: the next one overwrites the text, which has no terminating null. The
    // sample is the longest form, with a sign, ten digits and a three-digit exponent.
    static char text[sizeof "-1.234567891e+308"];
    if (is_integer(atom)) return {text, std::to_chars(text, std::end(text), atom).ptr};
    const double value = double_block(atom)->value;
    return {text,
            std::to_chars(text, std::end(text), value, std::chars_format::general, SIGNIFICANT_DIGITS).ptr};
}

bool needs_several_lines(object s) {
    // Just the direct elements count, and empty ones don't: {1,{}} stays on one line, {1,{2}}
    // doesn't.
    return std::ranges::any_of(elements(s), [](object x) { return is_sequence(x) && length(x) > 0; });
}

void StdPrint(object file, object x, bool pretty) {
    TextWriter out(which_file(file, FILE_WRITE));
    Printer{out, pretty, pretty ? col_max - RIGHT_MARGIN : ENDLESS_LINE}.rPrint(x);
    if (pretty) out.put('\n');
    out.flush();
}

}  // namespace runtime
