#include "editor/quoting.h"

#include "editor/platforms.h"
#include "editor/text.h"

namespace editor {
namespace {

// Between single quotes only the quote itself is special.
std::string quote_for_sh(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'') word += "'\\'";
        word += c;
    }
    return word + '\'';
}

// Between double quotes %NAME% is still expanded, and there is no escape for it. An empty slice of a
// variable that always exists, put after each percent sign, keeps two of them from pairing up.
std::string quote_for_cmd(std::string_view text) {
    std::string word = "\"";
    for (const char c : text) {
        word += c;
        if (c == '"') word += c;
        if (c == '%') word += "%cd:~0,0%";
    }
    return word + '"';
}

}  // namespace

std::string as_operand(std::string_view file_name) {
    return file_name.starts_with('-') ? join('.', platform::SLASH, file_name) : std::string(file_name);
}

std::string quote(std::string_view text) { return POSIX_SHELL ? quote_for_sh(text) : quote_for_cmd(text); }

std::string run_command_line(std::string_view program, std::string_view file_name) {
    const std::string command = join(quote(program), ' ', quote(as_operand(file_name)));
    // The Windows shell drops the first and the last quote of a command that starts with one.
    return POSIX_SHELL ? command : join('"', command, '"');
}

}  // namespace editor
