#include "editor/storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include "editor/platforms.h"
#include "runtime/files.h"

namespace editor {
namespace {

bool is_control(char c) {
    const bool kept = c == '\t' || c == '\n' || (c == '\r' && !CRLF_IS_NATIVE);
    return static_cast<unsigned char>(c) < SAFE_CHAR && !kept;
}

void remove_cr(std::string& line) { line.erase(line.size() - 2, 1); }

// Makes a line fit for the buffer, and notes what that changed.
void clean(Window& w, std::string& line) {
    if (CRLF_IS_NATIVE && line.ends_with("\r\n")) remove_cr(line);
    for (char& c : line) {
        if (!is_control(c)) continue;
        c = CONTROL_MARK;
        w.buffer->control_chars = true;
    }
    if (!line.ends_with('\n')) line += '\n';
    if (line.ends_with("\r\n")) {
        remove_cr(line);
        w.cr_removed = true;
    }
}

bool write_all(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The file is cut only after the write, so it keeps its space on the disk and a second try has room.
bool rewrite(std::FILE* file, std::string_view bytes) {
    std::rewind(file);
    const bool written = write_all(file, bytes);
    return written && ftruncate(fileno(file), static_cast<off_t>(bytes.size())) == 0;
}

bool rewrite_or_restore(std::FILE* file, std::string_view bytes, std::size_t old_size) {
    std::string old_bytes(old_size, '\0');
    const bool restorable = std::fread(old_bytes.data(), 1, old_size, file) == old_size;
    if (rewrite(file, bytes)) return true;
    if (restorable) rewrite(file, old_bytes);
    return false;
}

}  // namespace

// Files are binary on both platforms: in text mode, Windows would stop reading at a Ctrl-Z.
File open_for_reading(std::string_view name) { return File(runtime::long_fopen(name, "rb")); }

File open_for_writing(std::string_view name) {
    File file(runtime::long_fopen(name, "r+b"));
    if (!file) file.reset(runtime::long_fopen(name, "wb"));
    return file;
}

bool is_regular_file(const std::string& name) {
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool is_writable(const std::string& name) { return access(name.c_str(), W_OK) == 0; }

std::string read_line(std::FILE* file) {
    std::string line;
    for (int c = 0; c != '\n' && (c = std::getc(file)) != EOF;) line += static_cast<char>(c);
    return line;
}

bool add_line(Window& w, std::FILE* file) {
    std::string line = read_line(file);
    if (line.empty()) return false;
    clean(w, line);
    w.buffer->lines.push_back(convert_tabs(FILE_TAB_WIDTH, w.edit_tab_width, line));
    return true;
}

std::string file_bytes(const Window& w, bool crlf) {
    std::string bytes;
    for (const std::string& line : w.buffer->lines) {
        bytes += convert_tabs(w.edit_tab_width, FILE_TAB_WIDTH, line);
        if (crlf && !line.ends_with("\r\n")) bytes.insert(bytes.size() - 1, 1, '\r');
    }
    return bytes;
}

// Writing in place, and not to a new file that is then renamed, keeps links, owner and permissions.
bool overwrite(File file, std::string_view bytes) {
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    struct stat status {};
    const bool regular = fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
    const bool written = regular
                             ? rewrite_or_restore(file.get(), bytes, static_cast<std::size_t>(status.st_size))
                             : write_all(file.get(), bytes);
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace editor
