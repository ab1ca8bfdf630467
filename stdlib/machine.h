// Memory, crash handling, and numbers as bytes and bits. Bytes and bits stand least significant first.
#pragma once

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

// The address of a new block, or 0.
object allocate(object bytes);
object allocate_string(object text);
void free(object address);

void set_rand(object seed);
void tick_rate(object rate);

void crash_message(object text);
void crash_file(object name);
void crash_routine(object routine_id);

object atom_to_float64(object atom);
object atom_to_float32(object atom);
object float64_to_atom(object bytes);
object float32_to_atom(object bytes);

// A negative number gives negative elements, whose low bytes are its two's complement.
object int_to_bytes(object atom);
object bytes_to_int(object bytes);
object int_to_bits(object atom, object count);
object bits_to_int(object bits);

// No platform supports these, so each ends the run.
object allocate_low(object bytes);
void free_low(object address);
object dos_interrupt(object number, object registers);
void use_vesa(object code);
object get_vector(object number);
void set_vector(object number, object address);
void lock_memory(object address, object bytes);

// Blocks are never checked, so these have nothing to do.
inline void register_block(object /*address*/, object /*bytes*/) {}
inline void unregister_block(object /*address*/) {}
inline void check_all_blocks() {}

}  // namespace stdlib
