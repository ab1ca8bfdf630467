// Call-backs. Foreign code calls a stub, the stub calls general_call_back, and that runs a routine of the
// routine-name table.
#include <algorithm>
#include <array>

#include "runtime/allocator.h"
#include "runtime/calling_convention.h"
#include "runtime/convert.h"
#include "runtime/external.h"
#include "runtime/fatal.h"
#include "runtime/platform.h"
#include "runtime/routine_table.h"

namespace runtime {
namespace {

using platform::MAX_CALL_BACK_ARGUMENTS;
using Word = std::uint32_t;

constexpr std::size_t STUB_SIZE = 80;

[[gnu::force_align_arg_pointer]] std::int32_t general_call_back(std::int32_t index, Word a1, Word a2, Word a3,
                                                                Word a4, Word a5, Word a6, Word a7, Word a8,
                                                                Word a9) {
    if (gameover) return 0;

    const std::array words{a1, a2, a3, a4, a5, a6, a7, a8, a9};
    std::array<object, MAX_CALL_BACK_ARGUMENTS> cells;
    const auto arguments = std::span(cells).first(rt00[index].num_args);
    std::ranges::transform(std::span(words).first(arguments.size()), arguments.begin(), make_atom32);

    const Owned result(call_routine(index, arguments));
    for (const object argument : arguments) DeRef1(argument);
    return get_pos_int("call-back", result);
}

const platform::Dispatcher general_ptr = general_call_back;

// The index in {'+', index}.
object marked_index(object pair) {
    if (length(pair) != 2) RTFatal("call_back() argument must be routine_id, or {'+', routine_id}");
    if (get_int(elements(pair)[0]) != CDECL_MARK) RTFatal("for cdecl, use call_back({'+', routine_id})");
    return elements(pair)[1];
}

}  // namespace

object CallBack(object routine) {
    const bool marked = is_sequence(routine);
    const std::int32_t index = get_int(marked ? marked_index(routine) : routine);
    if (static_cast<std::size_t>(index) >= rt00.size()) RTFatal("call_back() expects a valid routine id");
    const int count = rt00[index].num_args;
    if (count > MAX_CALL_BACK_ARGUMENTS) RTFatal("routine has too many parameters for call-back");

    auto* stub = static_cast<std::uint8_t*>(platform::allocate_code_block(STUB_SIZE));
    if (stub == nullptr) SpaceMessage();
    const int words = marked ? MAX_CALL_BACK_ARGUMENTS : count;
    std::ranges::copy(platform::assemble({&general_ptr, index, words, marked}), stub);
    return make_address(stub);
}

}  // namespace runtime
