#include "frontend/source.h"

#include <vector>

#include "frontend/global.h"
#include "frontend/options.h"

namespace frontend {

std::span<char> src_file;
int current_file_no = MAIN_FILE;
int line_number;
int gline_number;
std::string_view ThisLine;
const char* bp;

namespace {

constexpr std::size_t READ_BLOCK = 8192;
constexpr char END_OF_FILE_LINE[] = {END_OF_FILE_CHAR, '\n'};

std::vector<std::vector<char>> sources;

// A line that ends in CR LF gets two line feeds, and the scanner stops at the first.
std::string_view take_line() {
    const std::size_t line_feed = std::string_view(src_file.data(), src_file.size()).find('\n');
    const bool terminated = line_feed != std::string_view::npos;
    const std::span<char> line = terminated ? src_file.first(line_feed + 1) : src_file;
    src_file = src_file.subspan(line.size());
    if (line.size() > 1 && line[line.size() - 2] == '\r') line[line.size() - 2] = '\n';
    return {line.data(), terminated ? line.size() : line.size() + 1};
}

void AppendSourceLine() {
    const std::string_view text = options.marks_lines() ? ThisLine.substr(0, ThisLine.size() - 1) : "";
    gline_number = slist.append({line_number, current_file_no, text});
}

}  // namespace

bool is_readable(std::FILE* stream) {
    std::ungetc(std::getc(stream), stream);
    return std::ferror(stream) == 0;
}

std::span<char> load_source(std::FILE* stream) {
    std::vector<char>& text = sources.emplace_back();
    std::size_t size = 0;
    while (size == text.size()) {
        text.resize(size + READ_BLOCK);
        size += std::fread(&text[size], 1, READ_BLOCK, stream);
    }
    if (std::ferror(stream) != 0) CompileErr({"can't read ", file_name[current_file_no]});
    text[size] = '\n';  // for a last line that has none
    return {text.data(), size};
}

void read_line() {
    ++line_number;
    ThisLine = src_file.empty() ? std::string_view(END_OF_FILE_LINE, sizeof END_OF_FILE_LINE) : take_line();
    bp = ThisLine.data();
    AppendSourceLine();
}

}  // namespace frontend
