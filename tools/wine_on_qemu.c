// Preloaded into 32-bit Wine when it runs under qemu-user, on kernels that cannot start i386 programs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

// Wine starts 64-bit helpers too, which would complain about this 32-bit library.
__attribute__((constructor)) static void stay_out_of_children(void) { unsetenv("LD_PRELOAD"); }

// qemu 7.2 treats MAP_FIXED_NOREPLACE as a hint, which sends Wine into a minute of address probing.
void* mmap64(void* wanted, size_t size, int protection, int flags, int fd, off64_t offset) {
    static __typeof__(mmap64)* system_mmap;
    if (!system_mmap) system_mmap = dlsym(RTLD_NEXT, "mmap64");
    void* mapped = system_mmap(wanted, size, protection, flags, fd, offset);
    if (!(flags & MAP_FIXED_NOREPLACE) || mapped == MAP_FAILED || mapped == wanted) return mapped;
    munmap(mapped, size);
    errno = EEXIST;
    return MAP_FAILED;
}

// Every new Windows process is Wine's own i386 loader again, so it must go back through the launcher.
int execv(const char* path, char* const argv[]) {
    if (strcmp(path, getenv("WINE32_LOADER")) == 0) path = getenv("WINE32_LAUNCHER");
    return execve(path, argv, environ);
}
