// Positions and locks of open files, and directories. A directory entry is
// {name, attributes, size, year, month, day, hour, minute, second}.
#pragma once

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

// Position -1 is the end of the file. Gives 0 on success.
object seek(object file, object position);
object where(object file);
void flush(object file);

object lock_file(object file, object type, object range);
void unlock_file(object file, object range);

// The entries of a directory, the one entry of a file, or -1.
object dir(object name);
object current_dir();
object chdir(object path);

void allow_break(object flag);
object check_break();

// Calls a routine of the routine-name table with the directory and the entry of everything under path, in
// order of name, until it answers something other than 0. Gives that answer, or 0, or -1 for a path that
// does not exist.
object walk_dir(object path, object routine_id, object subdirectories);

}  // namespace stdlib
