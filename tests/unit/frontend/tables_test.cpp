/*
 * Looks straight into the symbol table, the line tables and the stored source text after a
 * compile. The functions given to expect_compiled run in the child and are plain function
 * pointers, so they may read the global tables but capture nothing of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/symtab.h"
#include "tests/unit/frontend/listing.h"
#include "tests/unit/support.h"

using namespace frontend;

namespace {

// Gives the first symbol of that name, counting from 1; a missing name gives a number past the end
// of the table.
symtab_index named(std::string_view name) {
    return static_cast<int>(std::ranges::find(SymTab.items, name, &symtab_entry::name) -
                            SymTab.items.begin()) +
           1;
}

std::string numbers(const std::vector<int>& items) {
    std::string text;
    for (const int item : items) text += (text.empty() ? "" : " ") + std::to_string(item);
    return text;
}

// The text once for each number from `first` to `last`, which takes the place of every '#'.
std::string for_each_number(int first, int last, std::string_view text) {
    std::string all;
    for (int n = first; n <= last; ++n) {
        for (const char c : text) all += c == '#' ? std::to_string(n) : std::string(1, c);
    }
    return all;
}

// How many literals are 777, "a" or 0.5.
std::string marked_literals() {
    return std::to_string(std::ranges::count_if(SymTab.items, [](const symtab_entry& entry) {
        const std::string value = show(entry.value);
        return value == "777" || value == "{97}" || value == "0.5";
    }));
}

}  // namespace

// `xor` at 28 is followed directly by `length` at 29, so a keyword or built-in added in between
// shifts those behind it.
TEST(SymbolTable, PredefinedNamesHaveFixedSymbols) {
    const auto symbols = [] {
        return numbers({named("if"), named("xor"), named("length"), named("platform"), named("qldir"),
                        TopLevelSub, SymTab[TopLevelSub].next});
    };
    expect_compiled("", symbols, "5 28 29 92 101 102 103");
}

// The chain runs from q through its parameters, variable and loop variable, numbered 0 to 3, and
// on to the top-level symbols. `time` is a loop variable there, and after the loop it names the
// built-in again.
TEST(SymbolTable, ARoutineIsFollowedByItsVariables) {
    const auto chain = [] {
        std::string text;
        for (symtab_index s = named("q"); s != 0; s = SymTab[s].next) {
            text +=
                std::string(SymTab[s].name) + " " + numbers({SymTab[s].scope, SymTab[s].var_number}) + ", ";
        }
        return text;
    };
    expect_compiled(
        "global procedure q(object x, atom b) object length  for i = 1.5 to 9 do end for end procedure\n"
        "for time = 1 to 2 do end for  constant K = time()",
        chain, "q 6 0, x 3 0, b 3 1, length 3 2, i 2 3, time 4 0, K 5 0, ");
}

// The 3000 variables make the table grow while the parameter x hides the global one.
TEST(SymbolTable, NamesStayHiddenWhileTheTableGrows) {
    const auto hiding_held = [] {
        const Routine& routine = *SymTab[named("q")].routine;
        const Routine& top = *SymTab[TopLevelSub].routine;
        const auto last_printed = [](const Routine& code, int after) {
            return static_cast<int>(SymTab[code.code[code.code.length() - after]].scope);
        };
        // Counting back from the end, x is the word before `RETURNP q`, and in the top-level code
        // the word before RETURNT.
        return numbers({last_printed(routine, 2), last_printed(top, 1)});
    };
    const std::string privates = for_each_number(1, 3000, "object v_#_a ");
    expect_compiled("procedure q(object x) " + privates + "? x end procedure  ? x", hiding_held,
                    numbers({SCOPE_PRIVATE, SCOPE_LOCAL}));
}

// A literal is found again while fewer than 50 others follow its last use: "a" survives 49 and is
// renewed by its second use, while 0.5 is entered anew after 49 strings and 1.5.
TEST(Literals, OnlyRecentOnesAreShared) {
    const std::string forty_nine = for_each_number(1, 49, "? \"s#\" ");
    expect_compiled("? \"a\" " + forty_nine + "? \"a\" " + forty_nine + "? \"a\"", marked_literals, "1");
    expect_compiled("? 0.5 " + forty_nine + "? 1.5 ? .5", marked_literals, "2");
    // With 0, 1 and 9 from the prelude, the cache of integers overflows at the 47th after 777.
    expect_compiled("x = 777 " + for_each_number(101, 146, "x = # ") + "x = 777", marked_literals, "1");
    expect_compiled("x = 777 " + for_each_number(101, 147, "x = # ") + "x = 777", marked_literals, "2");
}

TEST(LineTables, TellWhereEachLineBegins) {
    const auto tables = [] {
        const Routine& routine = *SymTab[named("q")].routine;
        const std::vector<int>& top = SymTab[TopLevelSub].routine->line_table.items;
        return numbers({routine.first_line}) + ": " + numbers(routine.line_table.items) + " / " +
               numbers(top);
    };
    expect_compiled("procedure q(atom v)\n object w\n\n w = v  ? w\n end procedure  ? 1\n ? 2\n -- last",
                    tables, "9: 0 -1 -1 2 8 -2 / -1 -1 0 -1 -1 -1 -1 -1 -1 -1 -1 -1 21 24 -2");
}

TEST(SourceLines, KeepTheirTextOnlyForTheTrace) {
    const auto lines = [] {
        std::string text;
        for (int n = 9; n <= traced_text.length(); ++n) text += "[" + traced_text[n] + "]";
        return text;
    };
    // The lines with options stay empty, and \r is dropped.
    expect_compiled("with trace\n? 1\r\nwith profile\n ? 2", lines, "[][? 1\n][][ ? 2]");
}

TEST(SourceLines, MayBeLongerThanABlockAndEndAnywhereInOne) {
    const auto lines_and_prints = [] {
        const Routine& top = *SymTab[TopLevelSub].routine;
        constexpr int PRINT_LENGTH = 3;
        // 13000 prints of 3 words and the final RETURNT are 39001 words; the division drops the
        // odd one.
        return numbers({slist.length(), (top.code.length() - top.line_table[9]) / PRINT_LENGTH});
    };
    // The last line, which has no line end, is nearly 55,000 characters long.
    const std::string source = for_each_number(1, 5000, "? #\r\n") + for_each_number(1, 8000, " ? #");
    expect_compiled(source, lines_and_prints, "5010 13000");
}
