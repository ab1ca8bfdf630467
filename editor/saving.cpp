/*
 * Saves the current window's text under a given name. Questions about lost content come first, and
 * refusing one ends the save before the file is opened; then the line ends are settled and the
 * bytes written. The window's and buffer's flags change only after a successful write, so a failed
 * save can be repeated with the same questions.
 */
#include "editor/saving.h"

#include "editor/buffer.h"
#include "editor/display.h"
#include "editor/platforms.h"
#include "editor/prompt.h"
#include "editor/storage.h"

namespace editor {
namespace {

bool confirm_about(std::string_view name, std::string_view question) {
    return confirm(with_name("", name, join(": ", question)));
}

// Where the buffer lacks something that the file had, the user decides.
bool losses_accepted(const std::string& name) {
    const Window& w = window();
    const bool overwrites_unread = w.buffer->unread && name == w.file_name && is_writable(name);
    if (overwrites_unread && !confirm_about(name, "could not be read - save anyway? ")) return false;
    return !w.buffer->control_chars ||
           confirm_about(name, join("control chars were changed to ", CONTROL_MARK, " - save anyway? "));
}

bool write_file(const std::string& name, bool crlf) {
    const std::string bytes = file_bytes(window(), crlf);
    File file = open_for_writing(name);
    if (!file) {
        set_top_line(with_name("Can't save ", name, " - write permission denied"));
        return false;
    }
    set_top_line(with_name("saving ", name, " ... "));
    const bool written = overwrite(std::move(file), bytes);
    set_top_line(written ? with_name("saving ", name, " ... ok")
                         : with_name("Can't save ", name, " - write failed"));
    return written;
}

}  // namespace

bool save_file(const std::string& name) {
    Window& w = window();
    if (!losses_accepted(name)) return false;
    // Any answer without a y keeps the CRs, and cr_removed then stays set, so the next save asks
    // again.
    const bool keep_cr =
        w.cr_removed && !confirm_about(name, "Convert CR-LF (DOS-style) to LF (Linux-style)? ");
    if (!write_file(name, keep_cr || CRLF_IS_NATIVE)) return false;
    w.cr_removed = keep_cr;
    // A copy under another name leaves the buffer modified, as the window's own file still lacks
    // the changes.
    if (name == w.file_name) w.buffer->modified = w.buffer->unread = false;
    return true;
}

}  // namespace editor
