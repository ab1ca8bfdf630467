#include "runtime/memory.h"

#include <cstring>
#include <string>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"

namespace runtime {
namespace {

std::byte* pointer(std::string_view name, object address) {
    return reinterpret_cast<std::byte*>(get_address(name, address));
}

// A negative count would wrap around to one that runs through all memory.
std::size_t byte_count(std::string_view name, object count) {
    const auto bytes = static_cast<std::uint32_t>(get_pos_int(name, count));
    if (number(count) <= -1) RTFatal(std::string(name) + ": the count must not be negative");
    return bytes;
}

template <typename Value>
object load(const std::byte* from) {
    Value value;
    std::memcpy(&value, from, sizeof value);
    return make_atom(value);
}

template <typename Value>
object peek_as(std::string_view name, object where) {
    if (is_atom(where)) return load<Value>(pointer(name, where));
    if (length(where) != 2) RTFatal(std::string(name) + ": an address or {address, count} was expected");
    const std::byte* from = pointer(name, elements(where)[0]);
    SequenceBlock* cells = NewS1(static_cast<std::uint32_t>(byte_count("peek", elements(where)[1])));
    for (object& cell : *cells) {
        cell = load<Value>(from);
        from += sizeof(Value);
    }
    return to_object(cells);
}

template <typename Value>
void poke_as(std::string_view name, object address, object x) {
    std::byte* to = pointer(name, address);
    for (const object cell : is_atom(x) ? std::span(&x, 1) : elements(x)) {
        const auto value = static_cast<Value>(get_pos_int(name, cell));
        std::memcpy(to, &value, sizeof value);
        to += sizeof value;
    }
}

}  // namespace

object peek(Cell cell, object where) {
    if (cell == Cell::BYTE) return peek_as<std::uint8_t>("peek", where);
    constexpr std::string_view NAME = "peek4s/peek4u";
    return cell == Cell::SIGNED_WORD ? peek_as<std::int32_t>(NAME, where)
                                     : peek_as<std::uint32_t>(NAME, where);
}

void poke(Cell cell, object address, object x) {
    if (cell == Cell::BYTE) {
        poke_as<std::uint8_t>("poke", address, x);
    } else {
        poke_as<std::uint32_t>("poke4", address, x);
    }
}

void memory_copy(object destination, object source, object count) {
    std::byte* to = pointer("mem_copy", destination);
    const std::byte* from = pointer("mem_copy", source);
    if (const std::size_t bytes = byte_count("mem_copy", count)) std::memmove(to, from, bytes);
}

void memory_set(object destination, object byte, object count) {
    std::byte* to = pointer("mem_set", destination);
    const std::int32_t value = get_pos_int("mem_set", byte);
    if (const std::size_t bytes = byte_count("mem_set", count)) std::memset(to, value, bytes);
}

}  // namespace runtime
