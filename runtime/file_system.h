// The machine services for directories and file locks.
#pragma once

#include "runtime/object.h"

namespace runtime {

// One {name, attributes, size, year, month, day, hour, minute, second} for each entry, or -1.
object Dir(object path);

object CurrentDir();

// These two give 1 for success and 0 for failure.
object change_dir(object path);
object lock_file(object file_type_range);

object unlock_file(object file_and_range);

}  // namespace runtime
