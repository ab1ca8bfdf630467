// Letter case, and patterns in which '*' stands for any run of characters and '?' for any one.
#pragma once

#include <string>
#include <string_view>

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

// These change the letters A to Z, or a to z, at every depth.
object lower(object x);
object upper(object x);
std::string lower(std::string_view text);

// Whether all of the text matches all of the pattern.
bool wildcard_match(object pattern, object text);

// The same for file names: one without a '.' counts as ending in one, and Windows ignores letter case.
bool wildcard_file(object pattern, object name);

}  // namespace stdlib
