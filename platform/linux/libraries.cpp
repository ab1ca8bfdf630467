// Shared libraries, through the dynamic loader.
#include <dlfcn.h>
#include <link.h>

#include "runtime/code_arena.h"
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

// A program may hand a block from allocate() to the C library's free or realloc, so it is given versions
// of them that know the arena too.
std::optional<std::uintptr_t> find_routine(std::uintptr_t library, const std::string& name) {
    const auto address = find_variable(library, name);
    if (address == address_of(dlsym(RTLD_NEXT, "free"))) return address_of(runtime::free_any_block);
    if (address == address_of(dlsym(RTLD_NEXT, "realloc"))) return address_of(runtime::resize_any_block);
    return address;
}

// The loader runs the libraries' finalisers when the process exits.
void release_libraries() {}

}  // namespace platform
