// The linker's search for handovers (handovers.h) in a routine's code.
#pragma once

#include "executor/state.h"

namespace executor {

// In s = append(append(s, x), y) and s = s[2..$] & x the first result is spent by a second instruction that
// stores into s and reads nothing else of s, so s's value can be the one that the first changes. The code
// between them, for y, must not read s either. If it can fail, the report must be able to take an added
// element off again; if it can run other code, that code must not be able to see s. The same holds for
// return append(s, x) with s a private, which the return leaves without a value anyway. The routine's code
// must be linked already.
void find_handovers(const LinkedRoutine& routine);

}  // namespace executor
