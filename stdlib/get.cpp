/*
 * Asks the machine service for a key, with 0 as its unused argument.
 */
#include "stdlib/get.h"

#include "runtime/machine.h"

namespace stdlib {

int wait_key() { return runtime::machine(runtime::M_WAIT_KEY, 0); }

}  // namespace stdlib
