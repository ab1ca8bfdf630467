// The switches of `with` and `without`. An included file starts with those of its includer, and what it
// changes is undone at its end.
#pragma once

namespace frontend {

struct Options {
    bool OpTypeCheck = true;
    bool OpWarning = true;
    bool OpTrace = false;
    bool OpProfileStatement = false;

    // Whether the code announces each source line as it reaches it.
    bool marks_lines() const { return OpTrace || OpProfileStatement; }
};

extern Options options;

// option: ('with' | 'without') word
void SetWith(bool on);

}  // namespace frontend
