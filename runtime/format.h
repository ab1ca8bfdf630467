// printf() and sprintf(). `values` is a sequence with an element for each specifier, or one atom for all.
#pragma once

#include <string>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

void QPrintf(object file, object format, object values);
object QSprintf(object format, object values);

// sprintf() for the system's own texts.
std::string formatted(std::string_view format, object values);

}  // namespace runtime
