// Shared libraries, through the dynamic loader.
#include <dlfcn.h>
#include <link.h>

#include "code_arena.h"
#include "runtime/platform.h"

namespace platform {
namespace {

// The loader follows a handle without checking it. A true one is an entry of its list of loaded objects.
bool is_handle(const void* handle) {
    if (handle == RTLD_DEFAULT || handle == RTLD_NEXT) return true;
    link_map* loaded = nullptr;
    dlinfo(dlopen(nullptr, RTLD_LAZY), RTLD_DI_LINKMAP, &loaded);
    while (loaded != nullptr && loaded != handle) loaded = loaded->l_next;
    return loaded != nullptr;
}

std::uintptr_t address_of(auto* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

std::uintptr_t open_library(const std::string& name) {
    return address_of(dlopen(name.c_str(), RTLD_LAZY | RTLD_GLOBAL));
}

std::optional<std::uintptr_t> find_variable(std::uintptr_t library, const std::string& name) {
    void* handle = reinterpret_cast<void*>(library);
    if (!is_handle(handle)) return std::nullopt;
    dlerror();
    const void* symbol = dlsym(handle, name.c_str());
    if (dlerror() != nullptr) return std::nullopt;
    return address_of(symbol);
}

std::optional<std::uintptr_t> find_routine(std::uintptr_t library, const std::string& name) {
    const auto address = find_variable(library, name);
    // A block of allocate() lies in the arena, not the heap, and the C library's own free or realloc would
    // end the run on it. A program may hand it to them all the same, and is given versions that take both.
    if (address == address_of(dlsym(RTLD_NEXT, "free"))) return address_of(free_code_block);
    if (address == address_of(dlsym(RTLD_NEXT, "realloc"))) return address_of(resize_code_block);
    return address;
}

}  // namespace platform
