// Include files. An include statement only names its file; the scanner goes there when it has finished the
// statement's line. A file is known by its name without directory or letter case, and is read once.
#pragma once

namespace frontend {

// include: 'include' path ['as' name]
void IncludeScan();

// qldir: 'qldir' path
void SetQldir();

// Moves on from a finished line: into a file that it included, or else to the line after it.
void next_line();

// Ends the current file and goes on after the line that included it. At the end of the main file, enters what
// is still waiting to be included; false when nothing is.
bool IncludePop();

}  // namespace frontend
