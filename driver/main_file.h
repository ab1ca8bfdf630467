// Finding the program to run, from a name that may lack its extension and its directory.
#pragma once

#include <cstdio>

namespace driver {

// Opens the file that the command line or the user names, as the program's file 3, and enters its path as
// file_name[1]. Without such a file the run ends.
std::FILE* open_main_file();

}  // namespace driver
