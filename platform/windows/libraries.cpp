// Dynamic-link libraries.
#include <windows.h>

#include <cstdlib>
#include <utility>

#include "heaps.h"
#include "runtime/platform.h"

namespace platform {
namespace {

std::vector<HMODULE> dll_list;

// They are let go when the process ends, once the screen has been given back.
void release_libraries() {
    for (const HMODULE library : std::exchange(dll_list, {})) FreeLibrary(library);
}

// The C library's heap, where it keeps one of its own, and its free and realloc.
struct CLibrary {
    HANDLE heap = nullptr;
    void (*free)(void*) = nullptr;
    void* (*realloc)(void*, std::size_t) = nullptr;
};

template <typename Routine>
Routine routine_of(HMODULE library, const char* name) {
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

CLibrary find_c_library() {
    const HMODULE library = GetModuleHandleA("msvcrt.dll");
    if (library == nullptr) return {};
    const auto heap_of = routine_of<std::intptr_t (*)()>(library, "_get_heap_handle");
    const auto heap = heap_of == nullptr ? GetProcessHeap() : reinterpret_cast<HANDLE>(heap_of());
    if (heap == GetProcessHeap()) return {};
    return {heap, routine_of<void (*)(void*)>(library, "free"),
            routine_of<void* (*)(void*, std::size_t)>(library, "realloc")};
}

const CLibrary c_library = find_c_library();

// As the C library's realloc does, size 0 frees the block. A block of the process heap still runs code once
// it has moved; were its new pages to refuse, it would be returned all the same, since the old may be gone.
void* resize_in_either_heap(void* block, std::size_t bytes) {
    if (is_c_library_block(block)) return c_library.realloc(block, bytes);
    if (bytes == 0) {
        free_code_block(block);
        return nullptr;
    }
    void* resized = HeapReAlloc(GetProcessHeap(), 0, block, bytes);
    if (resized != nullptr) make_executable(resized, bytes);
    return resized;
}

std::uintptr_t address_of(auto* routine) { return reinterpret_cast<std::uintptr_t>(routine); }

}  // namespace

bool is_c_library_block(void* block) {
    return c_library.heap != nullptr && (block == nullptr || HeapValidate(c_library.heap, 0, block));
}

void free_c_library_block(void* block) { c_library.free(block); }

std::uintptr_t open_library(const std::string& name) {
    const HMODULE library = LoadLibraryA(name.c_str());
    if (library != nullptr) {
        if (dll_list.empty()) std::atexit(release_libraries);
        dll_list.push_back(library);
    }
    return reinterpret_cast<std::uintptr_t>(library);
}

std::optional<std::uintptr_t> find_variable(std::uintptr_t library, const std::string& name) {
    const FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(library), name.c_str());
    if (address == nullptr) return std::nullopt;
    return reinterpret_cast<std::uintptr_t>(address);
}

std::optional<std::uintptr_t> find_routine(std::uintptr_t library, const std::string& name) {
    const auto address = find_variable(library, name);
    // A block of allocate() is the process heap's. Where the C library keeps a heap of its own, its free
    // and realloc would refuse such a block, or spoil their heap with it, so a program is given versions
    // that take the blocks of both heaps.
    if (c_library.heap == nullptr || !address) return address;
    if (*address == address_of(c_library.free)) return address_of(free_code_block);
    if (*address == address_of(c_library.realloc)) return address_of(resize_in_either_heap);
    return address;
}

}  // namespace platform
