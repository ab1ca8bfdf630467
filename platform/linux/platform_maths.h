// The maths routines in which the platforms' libraries differ. Here the C library's serve as they are.
#pragma once

#include <cmath>

namespace platform {

inline double sine(double a) { return std::sin(a); }
inline double cosine(double a) { return std::cos(a); }

}  // namespace platform
