// Numerals. Each reader takes its characters from the current line and returns a literal's symbol.
#pragma once

#include "frontend/token.h"

namespace frontend {

// decimal: [digits] ['.' digits] [('e' | 'E') ['+' | '-'] digits]
symtab_index scan_decimal();

// hexadecimal: '#' hex_digits, of which the '#' has been read
symtab_index scan_hexadecimal();

}  // namespace frontend
