// Building and cutting sequences. These operations deliver into a target variable and release what it
// held. When the target is the only holder of the operand they work in place, and keep spare slots so
// that repeated growth takes constant time for each element.
#pragma once

#include "runtime/object.h"

namespace runtime {

// *target := s with x after its last element. Takes over x's reference.
void Append(object* target, object s, object x);

// *target := s with x before its first element. Takes over x's reference.
void Prepend(object* target, object s, object x);

// In a concatenation a sequence contributes its elements, an atom itself.
inline std::int32_t piece_length(object piece) { return is_sequence(piece) ? length(piece) : 1; }

// *target := a & b.
void Concat(object* target, object a, object b);

// *target := all the pieces joined. They stand last first.
void Concat_N(object* target, std::span<const object> pieces);

object Repeat(object x, object count);

// *target := s[start..end]. The caller has checked the bounds.
void RHS_Slice(object* target, object s, std::int32_t start, std::int32_t end);

// (*target)[start..end] := v, element by element or one atom for all. The caller has checked the bounds.
void AssignSlice(object* target, std::int32_t start, std::int32_t end, object v);

}  // namespace runtime
