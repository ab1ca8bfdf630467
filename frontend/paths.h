// File names and lists of directories, as the searches for the main file and for includes need them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

bool has_directory(std::string_view path);

// The directory of a file with its closing slash, which is the current one for a bare name.
std::string full_path(std::string_view path);

// The entries of a list such as PATH, as they are written.
std::vector<std::string_view> split_path_list(std::string_view list);

// The text without the leading characters that are in one set and the trailing ones that are in another.
std::string_view trim(std::string_view text, std::string_view leading, std::string_view trailing);

// Equality that ignores the case of letters.
bool equal_ins(std::string_view a, std::string_view b);

}  // namespace frontend
