#include "editor/report.h"

#include <vector>

#include "editor/storage.h"
#include "editor/text.h"
#include "stdlib/wildcard.h"

namespace editor {
namespace {

// Heading, message, source line, caret line and an empty line.
constexpr std::size_t REPORT_LINES = 5;
constexpr std::size_t CARET_LINE = 4;

constexpr std::string_view EXTENSION_START = ".q";

std::vector<std::string> first_lines() {
    std::vector<std::string> lines;
    const File file = open_for_reading(REPORT_FILE);
    while (file && lines.size() < REPORT_LINES) {
        std::string line = read_line(file.get());
        if (line.empty()) break;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::size_t end_of_extension(const std::string& heading, std::size_t start) {
    std::size_t end = start + EXTENSION_START.size();
    if (contains("xwu", heading[end])) ++end;
    if (contains("wu", heading[end])) ++end;
    return end;
}

// The length of the source's name at the start of the lower-cased heading, or 0. A directory's name may hold
// ".q" as well, so an extension that the colon follows is preferred to the first one.
std::size_t name_length(const std::string& heading) {
    const std::size_t first = heading.find(EXTENSION_START);
    if (first == std::string::npos) return 0;
    for (std::size_t at = first; at != std::string::npos; at = heading.find(EXTENSION_START, at + 1)) {
        const std::size_t end = end_of_extension(heading, at);
        if (heading[end] == ':') return end;
    }
    return end_of_extension(heading, first);
}

}  // namespace

ErrorPlace get_err_line() {
    const std::vector<std::string> lines = first_lines();
    const std::size_t length = lines.empty() ? 0 : name_length(stdlib::lower(lines[0]));
    if (length == 0) return {};

    ErrorPlace place;
    place.file_name = lines[0].substr(0, length);
    if (length < lines[0].size()) place.start_line = numeric(lines[0].substr(length + 1));
    if (lines.size() > 1) place.error_message = delete_trailing_white(lines[1]);
    if (lines.size() >= CARET_LINE) {
        place.start_col = case_match("^", expand_tabs(FILE_TAB_WIDTH, lines[lines.size() - 2]), true);
    }
    return place;
}

}  // namespace editor
