#include "frontend/source.h"

#include <sys/stat.h>

#include <algorithm>

#include "frontend/global.h"

namespace frontend {

SourceFile src_file;
int current_file_no = MAIN_FILE;
int line_number;
int gline_number;
std::string_view ThisLine;
const char* bp;

namespace {

constexpr std::size_t READ_BLOCK = 16384;
constexpr char END_OF_FILE_LINE[] = {END_OF_FILE_CHAR, '\n'};

std::string_view unread_text() {
    return std::string_view(src_file.buffer.data(), src_file.buffer.size()).substr(src_file.next);
}

// Drops the lines that are done with. False at the end of the file.
bool read_block() {
    std::vector<char>& buffer = src_file.buffer;
    buffer.erase(buffer.begin(),
                 buffer.begin() + static_cast<std::ptrdiff_t>(std::exchange(src_file.next, 0)));
    const std::size_t kept = buffer.size();
    buffer.resize(kept + READ_BLOCK);
    buffer.resize(kept + std::fread(&buffer[kept], 1, READ_BLOCK, src_file.stream));
    return buffer.size() > kept;
}

// Reads until the next line is in the buffer. Its length counts its line feed, if it has one.
std::size_t fetch_line() {
    std::size_t searched = 0;
    do {
        const std::size_t line_feed = unread_text().find('\n', searched);
        if (line_feed != std::string_view::npos) return line_feed + 1;
        searched = unread_text().size();
    } while (read_block());
    return searched;
}

// A line that ends in CR LF gets two line feeds, and the scanner stops at the first.
std::string_view take_line(std::size_t length) {
    std::vector<char>& buffer = src_file.buffer;
    const std::size_t start = src_file.next;
    if (length > 1 && buffer[start + length - 2] == '\r') buffer[start + length - 2] = '\n';
    if (buffer[start + length - 1] != '\n') {
        buffer.push_back('\n');
        ++length;
    }
    src_file.next += length;
    return {&buffer[start], length};
}

// 0 for a pipe. Seeking would tell too, but a Windows text stream does not always find its way back.
std::size_t file_size(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

// Room that is never used costs nothing, but a table that outgrows its room touches its memory twice.
template <typename Entry>
void make_room(std::vector<Entry>& table, std::size_t source_bytes) {
    constexpr std::size_t BYTES_PER_ENTRY = 4;
    constexpr std::size_t LARGEST_GUESS = 1 << 20;
    const std::size_t wanted = table.size() + std::min(source_bytes / BYTES_PER_ENTRY, LARGEST_GUESS);
    if (wanted > table.capacity()) table.reserve(std::max(wanted, 2 * table.capacity()));
}

}  // namespace

bool is_readable(std::FILE* stream) {
    std::ungetc(std::getc(stream), stream);
    return std::ferror(stream) == 0;
}

void start_source(std::FILE* stream) {
    src_file = {stream, {}};
    line_number = 0;
    const std::size_t size = file_size(stream);
    make_room(slist.items, size);
    make_room(SymTab.items, size);
}

void unread_rest() {
    if (!unread_text().empty())
        std::fseek(src_file.stream, -static_cast<long>(unread_text().size()), SEEK_CUR);
}

void read_line() {
    ++line_number;
    const std::size_t length = fetch_line();
    ThisLine = length == 0 ? std::string_view(END_OF_FILE_LINE, sizeof END_OF_FILE_LINE) : take_line(length);
    bp = ThisLine.data();
    if (length == 0 && std::ferror(src_file.stream) != 0)
        CompileErr({"can't read ", file_name[current_file_no]});
    gline_number = slist.append({line_number, current_file_no});
}

void keep_line_for_trace() {
    traced_text.items.resize(slist.items.size());
    traced_text[gline_number] = ThisLine.substr(0, ThisLine.size() - 1);
}

}  // namespace frontend
