// The maths routines in which the platforms' libraries differ. The toolchain's own sin and cos work with the
// processor's approximation of pi, so that they lose digits near its multiples and all of them for large
// arguments. Those of the C runtime that Windows ships reduce the argument exactly, as its tan does, which
// the toolchain takes from there already.
#pragma once

namespace platform {

double sine(double a);
double cosine(double a);

}  // namespace platform
