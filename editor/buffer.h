// A buffer is the text of one file, and a window is a view of a buffer with a cursor in it. Windows share
// their buffer, which lives as long as one of them shows it. Only the current window is kept up to date on
// the screen; another one finds out from the buffer's version that it must be drawn again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/text.h"

namespace editor {

struct Buffer {
    std::vector<std::string> lines;  // each ends in its only newline
    bool modified = false;
    int version = 0;  // counts the changes

    // What happened while the file was read, and must be asked about before it is written.
    bool control_chars = false;  // some were replaced by CONTROL_MARK
    bool unread = false;         // the file holds something that could not be read
};

constexpr int NEVER_SHOWN = -1;

struct Window {
    std::shared_ptr<Buffer> buffer;
    int my_buffer_version = NEVER_SHOWN;  // as of when the window was last current

    std::string file_name;
    bool dot_q = false;  // a Qelm source: it is completed, and can be run
    bool multi_color = false;
    bool cr_removed = false;  // the file's lines ended in CR-LF, which is foreign here
    int edit_tab_width = FILE_TAB_WIDTH;

    int window_base = 1;    // the screen line of the top line
    int window_length = 0;  // the text lines below it; none while the screen has no room for the window

    // The cursor: in the buffer, where it may rest on a newline, and in the window, with tabs expanded.
    int b_line = 1;
    int b_col = 1;
    int s_line = 1;
    int s_col = 1;
    int s_shift = 0;  // columns hidden at the left

    int length() const { return static_cast<int>(buffer->lines.size()); }
    bool empty() const { return buffer->lines.empty(); }
    int first_shown() const { return b_line - s_line + 1; }
    std::string& line(int n) const { return buffer->lines[n - 1]; }
    std::string& cursor_line() const { return line(b_line); }
    char cursor_char() const { return cursor_line()[b_col - 1]; }
};

// From the top of the screen down. The editor ends when none is left.
inline std::vector<Window> window_list;
inline int window_number = 1;

inline int window_count() { return static_cast<int>(window_list.size()); }

// The current window. The reference is good until a window is opened or closed.
inline Window& window() { return window_list[window_number - 1]; }

}  // namespace editor
