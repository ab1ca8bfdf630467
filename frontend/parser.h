// The front end's one entry. It reads a program in a single pass, builds no tree, and leaves the tables of
// global.h for the executor.
#pragma once

#include <cstdio>

namespace frontend {

// Compiles a main file, whose name is file_name[1], and all that it includes. A process does this once,
// after NOVALUE and the executor's own symbols have been made. A compile error ends the process.
void compile(std::FILE* main_file);

}  // namespace frontend
