// Finding and replacing. A search runs from the character after the cursor to the end of the buffer, and what
// it looks for is the same in all windows.
#pragma once

namespace editor {

// The last search found its text, so Enter repeats it.
inline bool searching = false;

// These two ask what to look for.
void find_command();
void replace_command();

void search_again();

}  // namespace editor
