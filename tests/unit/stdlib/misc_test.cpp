/*
 * Checks reversal, inverse sine and cosine, and two printers of nested values. The output of
 * pretty_print goes through a real file by way of written_by, so the tests compare the exact
 * bytes, while sprint hands its text straight back. Both printers also get a value a million
 * levels deep, which they must print whole or cut short when given a limit.
 */
#include "stdlib/misc.h"

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace stdlib;

namespace {

std::string pretty(object x, std::string_view options) {
    return written_by([&](int file) { pretty_print(file, x, parse(options)); });
}

TEST(Misc, Reverse) {
    EXPECT_EQ(show_new(reverse(parse("{1, {2, 3}, 4.5}"))), "{4.5,{2,3},1}");
    EXPECT_EQ(show_new(reverse(parse("{}"))), "{}");
}

TEST(Misc, InverseSineAndCosine) {
    EXPECT_EQ(number(Owned(arcsin(1))), PI_HALF);
    EXPECT_EQ(number(Owned(arccos(-1))), PI);
    EXPECT_EQ(sprint(Owned(arccos(parse("{1, {0.5}}")))), "{0,{1.047197551}}");
    EXPECT_FATAL(arcsin(2), "attempt to take square root of a negative number");
}

TEST(Misc, SprintGivesAllOrJustEnough) {
    EXPECT_EQ(sprint(parse("{1, 2.5, \"ab\", {}, 1e20}")), "{1,2.5,{97,98},{},1e+20}");
    EXPECT_EQ(sprint(parse("{1, {2}}"), 7), "{1,{2}}");
    const Owned abyss = nested(1000000);
    const std::string start = sprint(abyss, 70);
    EXPECT_TRUE(start.starts_with(std::string(71, '{')));
    EXPECT_LT(start.size(), 200u);
    // The comparison stands inside EXPECT_TRUE, so a failure does not print two strings of 2000001
    // characters each.
    EXPECT_TRUE(sprint(abyss) == std::string(1000000, '{') + "1" + std::string(1000000, '}'));
}

TEST(PrettyPrint, OptionsShapeTheText) {
    const struct {
        // In the row with the options {1, 3.9, 2}, 3.9 acts as an indentation of 3 and the 2 is
        // the starting column. The last brace therefore stands after one space, the elements after
        // 1 + 3 = 4, and those one level further in after 7.
        std::string_view value, options, expected;
    } cases[] = {
        {"\"Hi\"", "{}", "{72'H',105'i'}"},
        {"\"Hi\"", "{0}", "{72,105}"},
        {"{\"Hi\", {}, 65.0, 65.5}", "{2}", "{\n  \"Hi\",\n  \"\",\n  65'A',\n  65.5\n}"},
        {"{72, 1000}", "{3}", "{'H',1000}"},
        {"{1, {{2}}}", "{1, 3.9, 2}", "{\n    1,\n    {\n       {2}\n    }\n }"},
        {"{1, 2, 3, 4, 5, 6, 7}", "{1, 2, 1, 11}", "{1,2,\n3,4,5,\n6,7}"},
        {"{10, 65, 66, 0.5}", "{1, 2, 1, 78, \"#%x\", \"%.2f\", 66, 66}", "{#A,#41,#42'B',0.50}"},
        {"{{1, 2}, {3}}", "{1, 2, 1, 78, \"%d\", \"%g\", 32, 127, 1, 0}", "{\n  {1 ..."},
    };
    for (const auto& [value, options, expected] : cases) EXPECT_EQ(pretty(parse(value), options), expected);
}

TEST(PrettyPrint, DeepValuesAreCutShortOrWhole) {
    const Owned abyss = nested(1000000);
    const std::string text =
        written_by([&](int file) { pretty_print(which_file(file, FILE_WRITE), abyss, {.line_max = 500}); });
    EXPECT_TRUE(text.ends_with(" ..."));
    EXPECT_LT(text.size(), 2000000u);
    std::string whole;
    // Without indentation each of the outer 999999 levels still opens and closes on a line of its
    // own, while the innermost {1} stays in one piece.
    for (int level = 1; level < 1000000; ++level) whole += "{\n";
    whole += "{1}";
    for (int level = 1; level < 1000000; ++level) whole += "\n}";
    EXPECT_TRUE(pretty(abyss, "{1, 0}") == whole);
}

}  // namespace
