// The interpreter's error report, as far as the editor needs it. Its first line is "file:line", its second is
// the message, and that of a compile error goes on with the source line and a caret under the fault.
#pragma once

#include <string>
#include <string_view>

namespace editor {

constexpr std::string_view REPORT_FILE = "qx.err";

struct ErrorPlace {
    std::string file_name;  // empty when there is no report, or it names no source
    int start_line = 0;
    int start_col = 0;  // 0 without a caret
    std::string error_message;
};

ErrorPlace get_err_line();

}  // namespace editor
