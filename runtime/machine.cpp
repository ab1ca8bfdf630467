#include "runtime/machine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/external.h"
#include "runtime/fatal.h"
#include "runtime/file_system.h"
#include "runtime/files.h"
#include "runtime/memory.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/screen.h"

namespace runtime {
namespace {

template <object result>
object always(object /*argument*/) {
    return result;
}

template <object (*service)()>
object without_argument(object /*argument*/) {
    return service();
}

object allocate(object size) {
    const std::int32_t bytes = get_int(size);
    return bytes < 0 ? 0 : make_address(platform::allocate_code_block(bytes));
}

object free_block(object address) {
    platform::free_code_block(reinterpret_cast<void*>(get_address("free", address)));
    return 1;
}

object wait_key() {
    show_console();
    return get_key(true);
}

object set_active_page(object page) {
    if (get_int(page) != 0) not_supported("set_active_page");
    return 1;
}

// Nothing intercepts Ctrl-C, so the flag has no effect and check_break() has nothing to count.
object allow_break(object flag) {
    get_int(flag);
    return 1;
}

object mem_copy(object argument) {
    const auto given = service_arguments(argument, 3, "mem_copy()", "{destination, source, count}");
    memory_copy(given[0], given[1], given[2]);
    return 1;
}

object mem_set(object argument) {
    const auto given = service_arguments(argument, 3, "mem_set()", "{destination, byte, count}");
    memory_set(given[0], given[1], given[2]);
    return 1;
}

template <typename Float>
using BytesOf = std::array<char, sizeof(Float)>;

template <typename Float>
object atom_to_float(object x) {
    if (is_sequence(x)) RTFatal("in machine_func an atom was expected, not a sequence");
    const auto bytes = std::bit_cast<BytesOf<Float>>(static_cast<Float>(number(x)));
    return NewString({bytes.data(), bytes.size()});
}

template <typename Float>
object float_to_atom(object x) {
    if (!is_sequence(x)) RTFatal("in machine_func a sequence of bytes was expected, not an atom");
    BytesOf<Float> bytes;
    if (elements(x).size() != bytes.size()) RTFatal("sequence has wrong length");
    std::ranges::transform(elements(x), bytes.begin(), doChar);
    return NewDouble(std::bit_cast<Float>(bytes));
}

object instance() { return make_address(platform::instance_handle()); }

// Whole seconds. A time beyond the platform's count, which is more than a century, sleeps as long as it can.
std::uint32_t sleep_length(object seconds) {
    if (is_integer(seconds) || is_sequence(seconds)) return std::max(get_int(seconds), 0);
    constexpr auto LONGEST = std::numeric_limits<std::uint32_t>::max();
    const double whole = number(seconds);
    if (whole >= LONGEST) return LONGEST;
    return whole >= 1 ? static_cast<std::uint32_t>(whole) : 0;
}

object q_sleep(object seconds) {
    platform::sleep_seconds(sleep_length(seconds));
    return 1;
}

struct ServiceEntry {
    Service code{};
    object (*run)(object argument) = nullptr;
    const char* unsupported = nullptr;  // in place of `run`: the routine that no platform of ours has
};

constexpr ServiceEntry unsupported(Service code, const char* routine) { return {code, nullptr, routine}; }

constexpr ServiceEntry SERVICES[] = {
    {M_SOUND, always<1>},
    unsupported(M_LINE, "draw_line()"),
    unsupported(M_PALETTE, "palette()"),
    unsupported(M_PIXEL, "pixel()"),
    {M_GRAPHICS_MODE, Graphics_Mode},
    {M_CURSOR, Cursor},
    {M_WRAP, Wrap},
    {M_SCROLL, Scroll},
    {M_TEXT_COLOR, SetTColor},
    {M_BK_COLOR, SetBColor},
    unsupported(M_POLYGON, "draw_line()"),
    {M_TEXT_ROWS, TextRows},
    {M_VIDEO_CONFIG, without_argument<Video_config>},
    {M_GET_MOUSE, without_argument<GetMouse>},
    {M_MOUSE_EVENTS, always<1>},
    {M_ALLOCATE, allocate},
    {M_FREE, free_block},
    unsupported(M_ELLIPSE, "ellipse()"),
    {M_SEEK, Seek},
    {M_WHERE, Where},
    unsupported(M_GET_PIXEL, "get_pixel()"),
    {M_DIR, Dir},
    {M_CURRENT_DIR, without_argument<CurrentDir>},
    {M_MOUSE_POINTER, always<1>},
    {M_GET_POSITION, without_argument<GetPosition>},
    {M_WAIT_KEY, without_argument<wait_key>},
    unsupported(M_ALL_PALETTE, "all_palette()"),
    unsupported(M_GET_DISPLAY_PAGE, "get_display_page()"),
    unsupported(M_SET_DISPLAY_PAGE, "set_display_page()"),
    {M_GET_ACTIVE_PAGE, always<0>},
    {M_SET_ACTIVE_PAGE, set_active_page},
    unsupported(M_ALLOCATE_LOW, "allocate_low()"),
    unsupported(M_FREE_LOW, "free_low()"),
    unsupported(M_DOS_INTERRUPT, "dos_interrupt()"),
    {M_SET_RAND, set_rand},
    unsupported(M_USE_VESA, "use_vesa()"),
    {M_CRASH_MESSAGE, crash_message},
    {M_TICK_RATE, always<1>},
    {M_ALLOW_BREAK, allow_break},
    {M_CHECK_BREAK, always<0>},
    {M_MEM_COPY, mem_copy},
    {M_MEM_SET, mem_set},
    {M_ATOM_TO_FLOAT64, atom_to_float<double>},
    {M_FLOAT64_TO_ATOM, float_to_atom<double>},
    {M_ATOM_TO_FLOAT32, atom_to_float<float>},
    {M_FLOAT32_TO_ATOM, float_to_atom<float>},
    {M_OPEN_DLL, OpenDll},
    {M_DEFINE_C, DefineC},
    {M_CALL_BACK, CallBack},
    {M_PLATFORM, always<platform::PLATFORM_NUMBER>},
    {M_FREE_CONSOLE, without_argument<free_console>},
    {M_INSTANCE, without_argument<instance>},
    {M_DEFINE_C_VAR, DefineCVar},
    {M_CRASH_FILE, crash_file},
    {M_GET_SCREEN_CHAR, GetScreenChar},
    {M_PUT_SCREEN_CHAR, PutScreenChar},
    {M_FLUSH, flush_file},
    {M_LOCK_FILE, lock_file},
    {M_UNLOCK_FILE, unlock_file},
    {M_CHDIR, change_dir},
    {M_SLEEP, q_sleep},
    {M_CRASH_ROUTINE, crash_routine},
};

static_assert(std::ranges::is_sorted(SERVICES, {}, &ServiceEntry::code));

std::int32_t service_number(object code) {
    if (is_integer(code)) return code;
    if (is_sequence(code)) RTFatal("the first argument of machine_proc/func must be an integer");
    if (!(number(code) >= 0 && number(code) < MAXINT)) {
        RTFatal("the first argument of machine_proc/func must be a small positive integer");
    }
    return get_int(code);
}

}  // namespace

object machine(object code, object argument) {
    const auto wanted = static_cast<Service>(service_number(code));
    const ServiceEntry* service = std::ranges::lower_bound(SERVICES, wanted, {}, &ServiceEntry::code);
    if (service == std::end(SERVICES) || service->code != wanted) {
        RTFatal("machine_proc/func(" + std::to_string(wanted) + ",...) not supported");
    }
    if (service->run == nullptr) not_supported(service->unsupported);
    return service->run(argument);
}

std::span<const object> service_arguments(object argument, std::size_t count, std::string_view routine,
                                          std::string_view shape) {
    if (!is_sequence(argument) || elements(argument).size() < count) {
        RTFatal(std::string(routine) + ": a sequence " + std::string(shape) + " was expected");
    }
    return elements(argument);
}

}  // namespace runtime
