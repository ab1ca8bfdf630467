/*
 * Checks how a source line is divided into coloured segments, by turning the segments into a
 * compact text and comparing that with the expected one.
 */
#include "editor/syncolor.h"

#include <map>

#include "editor/colors.h"
#include "tests/unit/support.h"

namespace editor {
namespace {

// Each segment as <c:text>, where c is a letter for its colour, or the bracket depth that has the colour.
std::string segments_of(const std::string& line) {
    std::map<int, char> letters = {{PLAIN_TEXT_COLOR, 'p'},
                                   {KEYWORD_COLOR, 'k'},
                                   {BUILTIN_TEXT_COLOR, 'b'},
                                   {STRING_TEXT_COLOR, 's'},
                                   {COMMENT_COLOR, 'c'}};
    // emplace() leaves an existing colour alone, while the depth still advances. Depth 1 therefore
    // shows as p in the cases below, where it shares the colour of plain text.
    for (char depth = '1'; const int color : BRACKET_COLOR) letters.emplace(color, depth++);
    std::string result;
    for (const color_segment& segment : SyntaxColor(line + '\n')) {
        // at() throws for a colour without a letter, so an unexpected one fails the test.
        result += std::string("<") + letters.at(segment.color) + ':' + segment.text + '>';
    }
    return result;
}

TEST(SyntaxColor, SplitsALineIntoRunsOfOneColour) {
    // Blanks join a neighbouring segment instead of forming their own. A string left open runs to
    // the end of the line. The eighth nested bracket is p again, as the colours start over after
    // seven.
    const std::pair<const char*, const char*> cases[] = {
        {"", "<p:>"},
        {"   ", "<p:   >"},
        {"  if x then -- test if", "<k:  if ><p:x ><k:then ><c:-- test if>"},
        {"If PUTS x1 if_ puts qldir version", "<p:If PUTS x1 if_ ><b:puts ><k:qldir ><b:version>"},
        {"1to 2", "<p:1><k:to ><p:2>"},
        {"a - b\xFE-", "<p:a - b\xFE->"},
        {R"("a\"b--" x)", R"(<s:"a\"b--" ><p:x>)"},
        {R"('"'+"\\"+1)", R"(<s:'"'><p:+><s:"\\"><p:+1>)"},
        {R"(x "open\)", R"(<p:x ><s:"open\>)"},
        {"x = {1, (2)}", "<p:x = {1, ><2:(><p:2><2:)><p:}>"},
        {")([x]", "<p:)([x]>"},
        {"([{([{([]", "<p:(><2:[><3:{><4:(><5:[><6:{><7:(><p:[]>"},
    };
    for (const auto& [line, segments] : cases) EXPECT_EQ(segments_of(line), segments);
}

}  // namespace
}  // namespace editor
