#include <cmath>
#include <string>

#include "runtime/fatal.h"

namespace {

const char* error_kind(int type) {
    switch (type) {
    case _DOMAIN: return "domain";
    case _SING: return "singularity";
    case _OVERFLOW: return "overflow";
    case _UNDERFLOW: return "underflow";
    case _TLOSS:
    case _PLOSS: return "loss of significance";
    default: return "internal";
    }
}

}  // namespace

// The C runtime's start-up code registers the function of this name with the math library.
extern "C" int _matherr(_exception* error) {
    runtime::RTFatal(std::string("math function ") + error_kind(error->type) + " error");
}
