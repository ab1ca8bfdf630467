// Windows hands a program its command line as one text, which each program splits for itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Words are separated by white space. One that starts with a double quote runs to the next, and there is
// no escape character.
std::vector<std::string> make_arg_cv(std::string_view line);

}  // namespace platform
