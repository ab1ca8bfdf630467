/*
 * Reads the word after `with` or `without` and sets the matching switch in the shared options, or
 * ends the compilation with an error.
 */
#include "frontend/options.h"

#include "frontend/error.h"
#include "frontend/scanner.h"
#include "frontend/source.h"
#include "platform_values.h"

namespace frontend {

Options options;

namespace {

[[noreturn]] void not_supported_compile(std::string_view feature) {
    CompileErr({feature, " is not supported in Qelm for ", platform::version_name});
}

}  // namespace

void SetWith(bool on) {
    const std::string_view word = StringToken();
    // `with 123` is accepted without effect, but `without 123` is an error. The test for an empty
    // word must precede front(), which needs a character.
    const bool ignored_number = on && !word.empty() && is_digit(word.front());
    if (word == "type_check") {
        options.OpTypeCheck = on;
    } else if (word == "warning") {
        options.OpWarning = on;
    } else if (word == "trace") {
        options.OpTrace = on;
    } else if (word == "profile") {
        options.OpProfileStatement = on;
    } else if (word == "profile_time") {
        if (on) not_supported_compile(word);
    } else if (!ignored_number) {
        CompileErr("unknown with/without option");
    }
}

}  // namespace frontend
