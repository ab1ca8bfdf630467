// Dynamic-link libraries.
#include <windows.h>

#include <utility>

#include "runtime/platform.h"

namespace platform {
namespace {

std::vector<HMODULE> dll_list;

}  // namespace

std::uintptr_t open_library(const std::string& name) {
    const HMODULE library = LoadLibraryA(name.c_str());
    if (library != nullptr) dll_list.push_back(library);
    return reinterpret_cast<std::uintptr_t>(library);
}

std::optional<std::uintptr_t> find_variable(std::uintptr_t library, const std::string& name) {
    const FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(library), name.c_str());
    if (address == nullptr) return std::nullopt;
    return reinterpret_cast<std::uintptr_t>(address);
}

std::optional<std::uintptr_t> find_routine(std::uintptr_t library, const std::string& name) {
    return find_variable(library, name);
}

void release_libraries() {
    for (const HMODULE library : std::exchange(dll_list, {})) FreeLibrary(library);
}

}  // namespace platform
