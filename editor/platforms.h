// Every value in which the editor of qxu differs from that of qxw. A key is its character or, for a key that
// has none, the code that the platform's screen layer gives it.
#pragma once

#include <string_view>

#include "platform_values.h"

namespace editor {

template <typename T>
constexpr T choose(T on_linux, T on_windows) {
    return platform::QLINUX ? on_linux : on_windows;
}

constexpr std::string_view choose_text(std::string_view on_linux, std::string_view on_windows) {
    return choose(on_linux, on_windows);
}

constexpr int control(char letter) { return letter - 'A' + 1; }

constexpr int NO_SUCH_KEY = -999;

// clang-format off
//                                         Linux         Windows
constexpr int ESCAPE              = choose(27,           27);
constexpr int CR                  = choose(10,           13);
constexpr int BS                  = choose(263,          8);
constexpr int HOME                = choose(262,          327);
constexpr int END                 = choose(360,          335);
constexpr int CONTROL_HOME        = choose(control('T'), 375);
constexpr int CONTROL_END         = choose(control('B'), 373);
constexpr int PAGE_UP             = choose(339,          329);
constexpr int PAGE_DOWN           = choose(338,          337);
constexpr int INSERT              = choose(331,          338);
constexpr int DELETE              = choose(330,          339);
constexpr int XDELETE             = choose(127,          NO_SUCH_KEY);
constexpr int CONTROL_DELETE      = choose(DELETE,       403);
constexpr int ARROW_LEFT          = choose(260,          331);
constexpr int ARROW_RIGHT         = choose(261,          333);
constexpr int ARROW_UP            = choose(259,          328);
constexpr int ARROW_DOWN          = choose(258,          336);
constexpr int CONTROL_ARROW_LEFT  = choose(control('L'), 371);
constexpr int CONTROL_ARROW_RIGHT = choose(control('R'), 372);
constexpr int F1                  = choose(265,          315);  // F2 to F9 lie between F1 and F10
constexpr int F10                 = choose(274,          324);
constexpr int F12                 = choose(276,          344);
constexpr int TERMINAL_RESIZED    = choose(410,          NO_SUCH_KEY);  // comes as a key, but is none

constexpr int  SAFE_CHAR          = choose(32,           14);    // codes below it are control characters
constexpr bool CRLF_IS_NATIVE     = choose(false,        true);
constexpr bool NAMES_IGNORE_CASE  = choose(false,        true);
constexpr bool POSIX_SHELL        = choose(true,         false);

constexpr auto RUN_WORD      = choose_text("qxu ",            "qx ");
constexpr auto SHELL_PROMPT  = choose_text("Linux command? ", "DOS command? ");
constexpr auto delete_cmd    = choose_text("rm ",             "del ");
constexpr auto compare_cmd   = choose_text("diff ",           "fc /T ");
constexpr auto QUIETLY       = choose_text("",                " > NUL");
// clang-format on

}  // namespace editor
