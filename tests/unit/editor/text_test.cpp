/*
 * Checks the editor's helpers for tabs, leading numbers and steps from word to word, each on short
 * lines with exact results.
 */
#include "editor/text.h"

#include "tests/unit/support.h"

namespace editor {
namespace {

TEST(Tabs, ExpandToTheNextStop) {
    EXPECT_EQ(expand_tabs(8, "a\tb\n"), "a       b\n");
    EXPECT_EQ(expand_tabs(8, "\t\tx\n"), std::string(16, ' ') + "x\n");
    // After d in column 5 the two tabs give 3 and 4 blanks. A tab that already stands on a stop,
    // as after efgh, gives a full 4.
    EXPECT_EQ(expand_tabs(4, "abc\td\t\tefgh\t\n"), "abc d       efgh    \n");
}

TEST(Tabs, ConversionKeepsTheLookAndMakesTabsOnlyOfIndentation) {
    EXPECT_EQ(convert_tabs(8, 4, "\tx\n"), "\t\tx\n");
    // The six leading blanks become a tab and two blanks. The tab after x becomes one blank, since
    // it only reached from column 7 to 8.
    EXPECT_EQ(convert_tabs(8, 4, "      x\ty\n"), "\t  x y\n");
    EXPECT_EQ(convert_tabs(4, 8, "\t\t\tx        y\n"), "\t    x        y\n");
    EXPECT_EQ(convert_tabs(8, 4, "    \n"), "\t\n");
    EXPECT_EQ(convert_tabs(8, 8, "        x\ty\n"), "        x\ty\n");
}

TEST(Numeric, ReadsLeadingDigitsThatMakeAnInteger) {
    EXPECT_EQ(numeric("12abc"), 12);
    EXPECT_EQ(numeric("1073741823"), 1073741823);
    // The largest value accepted is 2^30 - 1. 4294967297 is 2^32 + 1, which would pass as 1 if it
    // wrapped at 32 bits.
    for (const char* text : {"", "abc", " 1", "-1", "+1", "1073741824", "4294967297", "99999999999"}) {
        EXPECT_EQ(numeric(text), 0) << text;
    }
}

TEST(Words, StepsStayInsideTheLine) {
    constexpr std::string_view line = "  ab_1 += (cd)\n";
    const struct {
        // Columns count from 1, so ab_1 starts at 3, cd at 12, and the line end is 15, where steps
        // forward stop.
        int from, before, after;
    } steps[] = {{1, 1, 3}, {3, 1, 12}, {5, 3, 12}, {9, 3, 12}, {12, 3, 15}, {13, 12, 15}, {15, 12, 15}};
    for (const auto& step : steps) {
        EXPECT_EQ(word_before(line, step.from), step.before) << step.from;
        EXPECT_EQ(word_after(line, step.from), step.after) << step.from;
    }
}

TEST(Words, StepsStopAtTheEndOfALineWithoutNewline) {
    constexpr std::string_view line = "x ab";
    // Column 5 is one past the last character.
    EXPECT_EQ(word_after(line, 3), 5);
    EXPECT_EQ(word_after(line, 5), 5);
    EXPECT_EQ(word_before(line, 6), 3);
    EXPECT_EQ(word_after("", 1), 1);
}

}  // namespace
}  // namespace editor
