/*
 * Checks the printed form of values in the plain and the pretty layout by printing to a file and
 * comparing its whole text. The cases cover number formats, indentation, line wrapping and very
 * deep nesting.
 */
#include "runtime/printing.h"

#include <algorithm>

#include "runtime/sequences.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;

namespace {

std::string printed(object x, bool pretty) {
    return written_by([&](int file) { StdPrint(file, x, pretty); });
}

TEST(Printing, BothLayouts) {
    // Doubles lose digits and a trailing .0, so 2.0 prints as 2. The pretty layout spreads a
    // sequence over lines only if it holds a non-empty sequence; {3} and {{},{}} stay on one line.
    const struct {
        std::string_view value, plain, pretty;
    } cases[] = {
        {"-1.23456789012e-300", "-1.23456789e-300", "-1.23456789e-300\n"},
        {"{0.1, 1e20, 2.0, -1073741824, 12345678901}", "{0.1,1e+20,2,-1073741824,1.23456789e+10}",
         "{0.1,1e+20,2,-1073741824,1.23456789e+10}\n"},
        {"{{}, {}}", "{{},{}}", "{{},{}}\n"},
        {"{1, {2, {3}}, \"ab\"}", "{1,{2,{3}},{97,98}}",
         "{\n  1,\n  {\n    2,\n    {3}\n  },\n  {97,98}\n}\n"},
    };
    for (const auto& [value, plain, pretty] : cases) {
        EXPECT_EQ(printed(parse(value), false), plain);
        EXPECT_EQ(printed(parse(value), true), pretty);
    }
}

TEST(Printing, OnlyThePrettyLayoutWraps) {
    const Owned sevens(Repeat(7, 35));
    // The brace and 33 sevens with commas make 1 + 2 * 33 = 67 characters, which leaves two of the
    // 35 for the next line.
    std::string first_line = "{";
    while (first_line.size() < 67) first_line += "7,";
    EXPECT_EQ(printed(sevens, true), first_line + "\n7,7}\n");
    EXPECT_EQ(printed(sevens, false), first_line + "7,7}");
}

TEST(Printing, AnyDepthFinishes) {
    constexpr int DEPTH = 1000000;
    // A recursive printer could exhaust the stack here. EXPECT_TRUE keeps a failure from printing
    // both huge strings.
    EXPECT_TRUE(printed(nested(DEPTH), false) == std::string(DEPTH, '{') + "1" + std::string(DEPTH, '}'));
    EXPECT_EQ(printed(nested(4), true), "{\n  {\n    {\n      {1}\n    }\n  }\n}\n");
    // Indentation grows with depth, so the pretty text grows with its square, and a smaller depth
    // is used.
    EXPECT_EQ(std::ranges::count(printed(nested(1200), true), '}'), 1200);
}

}  // namespace
