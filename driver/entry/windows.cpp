// The entry of qxw, a program without a window or a console of its own.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/startup.h"
#include "platform/windows/command_line.h"

namespace {

std::string module_path() {
    for (std::string path(MAX_PATH, '\0');; path.resize(2 * path.size())) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), path.size());
        if (length == 0) return "QXW.EXE";
        if (length < path.size()) return path.substr(0, length);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR command_tail, int /*show_mode*/) {
    std::vector<std::string> arguments = platform::make_arg_cv(command_tail);
    arguments.insert(arguments.begin(), module_path());
    driver::run(arguments);
}
