#include <windows.h>

#include <cmath>

#include "platform_maths.h"

namespace platform {
namespace {

using Routine = double (*)(double);

Routine from_c_runtime(const char* name, Routine otherwise) {
    const HMODULE library = GetModuleHandleA("msvcrt.dll");
    const FARPROC routine = library == nullptr ? nullptr : GetProcAddress(library, name);
    return routine == nullptr ? otherwise : reinterpret_cast<Routine>(reinterpret_cast<void*>(routine));
}

double toolchain_sin(double a) { return std::sin(a); }
double toolchain_cos(double a) { return std::cos(a); }

const Routine c_runtime_sin = from_c_runtime("sin", toolchain_sin);
const Routine c_runtime_cos = from_c_runtime("cos", toolchain_cos);

}  // namespace

double sine(double a) { return c_runtime_sin(a); }
double cosine(double a) { return c_runtime_cos(a); }

}  // namespace platform
