// Between the bytes of a file and the lines of a buffer. On disk a tab is always FILE_TAB_WIDTH wide,
// whatever it is in the window.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "editor/buffer.h"

namespace editor {

// Stands for a character that cannot be shown.
constexpr char CONTROL_MARK = '\xFE';

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

using File = std::unique_ptr<std::FILE, FileCloser>;

// Each gives null when it is refused.
File open_for_reading(std::string_view name);
File open_for_writing(std::string_view name);

bool is_regular_file(const std::string& name);
bool is_writable(const std::string& name);

// The next line as the file has it, or nothing at the end of the file.
std::string read_line(std::FILE* file);

// Appends the file's next line to the window's buffer. False at the end of the file.
bool add_line(Window& w, std::FILE* file);

// The bytes that the window's buffer is saved as.
std::string file_bytes(const Window& w, bool crlf);

// Makes these bytes the file's contents, and closes it. When writing fails, what the file held is put back.
[[nodiscard]] bool overwrite(File file, std::string_view bytes);

}  // namespace editor
