// The random numbers behind rand(): two multiplicative congruential generators, combined.
#pragma once

#include "runtime/object.h"

namespace runtime {

// Seeds from the clock.
void setran();

// Seeds so that the same seed always gives the same numbers. Returns 1.
object set_rand(object seed);

std::uint32_t good_rand();

}  // namespace runtime
