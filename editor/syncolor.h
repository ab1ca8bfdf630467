// Syntax colouring. It knows only as much of the language as colour needs, and looks at one line at a time:
// no string or comment spans lines, and bracket depth starts afresh on each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct color_segment {
    int color;
    std::string text;

    bool operator==(const color_segment&) const = default;
};

using ColoredText = std::vector<color_segment>;

// The line, without its newline, as runs of one colour each. There is always at least one.
ColoredText SyntaxColor(std::string_view line);

}  // namespace editor
