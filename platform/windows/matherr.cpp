#include <cmath>
#include <string>

#include "runtime/fatal.h"
#include "runtime/platform.h"

namespace platform {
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

int matherr(_exception* error) {
    runtime::RTFatal(std::string("math function ") + error_kind(error->type) + " error");
}

}  // namespace

void catch_math_errors() { __setusermatherr(matherr); }

}  // namespace platform
