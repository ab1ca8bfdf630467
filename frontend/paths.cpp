/*
 * Cuts up and compares names as plain text, without asking the file system. The views returned
 * point into the caller's text, which must outlive them.
 */
#include "frontend/paths.h"

#include <algorithm>

#include "platform_values.h"

namespace frontend {

using namespace platform;

bool has_directory(std::string_view path) {
    return path.find_first_of(SLASH_CHARS) != std::string_view::npos;
}

std::string full_path(std::string_view path) {
    if (!has_directory(path)) return {'.', SLASH};
    return std::string(path.substr(0, path.find_last_of(SLASH_CHARS) + 1));
}

std::vector<std::string_view> split_path_list(std::string_view list) {
    std::vector<std::string_view> entries;
    // The extra 1 steps over the separator, so two in a row give an empty entry, while one at the
    // very end adds none.
    for (std::size_t start = 0; start < list.size(); start += entries.back().size() + 1) {
        entries.push_back(list.substr(start, list.find(PATH_SEPARATOR, start) - start));
    }
    return entries;
}

std::string_view trim(std::string_view text, std::string_view leading, std::string_view trailing) {
    // If nothing is left to keep, the search returns npos, which min cuts to the length; in the
    // next line npos + 1 wraps to 0. Both give empty text.
    text.remove_prefix(std::min(text.find_first_not_of(leading), text.size()));
    return text.substr(0, text.find_last_not_of(trailing) + 1);
}

bool equal_ins(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return std::ranges::equal(a, b, {}, upper, upper);
}

}  // namespace frontend
