// The numbered machine services, through which a program reaches the screen, memory, files, directories,
// shared libraries and crash handling.
#pragma once

#include <string_view>

#include "runtime/object.h"

namespace runtime {

enum Service : object {
    M_SOUND = 1,
    M_LINE = 2,
    M_PALETTE = 3,
    M_PIXEL = 4,
    M_GRAPHICS_MODE = 5,
    M_CURSOR = 6,
    M_WRAP = 7,
    M_SCROLL = 8,
    M_TEXT_COLOR = 9,
    M_BK_COLOR = 10,
    M_POLYGON = 11,
    M_TEXT_ROWS = 12,
    M_VIDEO_CONFIG = 13,
    M_GET_MOUSE = 14,
    M_MOUSE_EVENTS = 15,
    M_ALLOCATE = 16,
    M_FREE = 17,
    M_ELLIPSE = 18,
    M_SEEK = 19,
    M_WHERE = 20,
    M_GET_PIXEL = 21,
    M_DIR = 22,
    M_CURRENT_DIR = 23,
    M_MOUSE_POINTER = 24,
    M_GET_POSITION = 25,
    M_WAIT_KEY = 26,
    M_ALL_PALETTE = 27,
    M_GET_DISPLAY_PAGE = 28,
    M_SET_DISPLAY_PAGE = 29,
    M_GET_ACTIVE_PAGE = 30,
    M_SET_ACTIVE_PAGE = 31,
    M_ALLOCATE_LOW = 32,
    M_FREE_LOW = 33,
    M_DOS_INTERRUPT = 34,
    M_SET_RAND = 35,
    M_USE_VESA = 36,
    M_CRASH_MESSAGE = 37,
    M_TICK_RATE = 38,
    M_GET_VECTOR = 39,
    M_SET_VECTOR = 40,
    M_LOCK_MEMORY = 41,
    M_ALLOW_BREAK = 42,
    M_CHECK_BREAK = 43,
    M_MEM_COPY = 44,
    M_MEM_SET = 45,
    M_ATOM_TO_FLOAT64 = 46,
    M_FLOAT64_TO_ATOM = 47,
    M_ATOM_TO_FLOAT32 = 48,
    M_FLOAT32_TO_ATOM = 49,
    M_OPEN_DLL = 50,
    M_DEFINE_C = 51,
    M_CALL_BACK = 52,
    M_PLATFORM = 53,
    M_FREE_CONSOLE = 54,
    M_INSTANCE = 55,
    M_DEFINE_C_VAR = 56,
    M_CRASH_FILE = 57,
    M_GET_SCREEN_CHAR = 58,
    M_PUT_SCREEN_CHAR = 59,
    M_FLUSH = 60,
    M_LOCK_FILE = 61,
    M_UNLOCK_FILE = 62,
    M_CHDIR = 63,
    M_SLEEP = 64,
    M_CRASH_ROUTINE = 66,
};

object machine(object code, object argument);

// The elements of a service's argument. Anything but a sequence of at least `count` is a fatal error that
// names the routine and the shape that it expects, such as "seek()" and "{file, position}".
std::span<const object> service_arguments(object argument, std::size_t count, std::string_view routine,
                                          std::string_view shape);

}  // namespace runtime
