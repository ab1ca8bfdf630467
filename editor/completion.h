// What a blank and Enter do beyond inserting themselves. Enter repeats the line's indentation in every file;
// in a Qelm source, either key completes the block that a keyword at the start of the line opens.
#pragma once

namespace editor {

// The key is a blank or a newline.
void try_auto_complete(char key);

}  // namespace editor
