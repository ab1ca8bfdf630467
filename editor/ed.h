// The editor, as the driver sees it. Its layers, each using only those before it:
//
//     platforms, text, syncolor, buffer, storage, report, quoting     know nothing of the screen
//     display, motion, windows                                        show buffers
//     keys, prompt                                                    read the keyboard
//     editing, completion, search, saving, shell, commands            do what a key asks
//     ed                                                              binds the keys
//
// Two rules hold throughout: unsaved text is never lost without a question, and a file name is never run.
#pragma once

#include <span>
#include <string>

namespace editor {

// The command is the program name twice, then the file to edit, if one was named.
void ed_main(std::span<const std::string> command);

}  // namespace editor
