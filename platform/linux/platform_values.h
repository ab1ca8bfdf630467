// The constants in which the platforms differ, as qxu has them.
#pragma once

#include <string_view>

namespace platform {

constexpr bool QLINUX = true;
constexpr bool QWINDOWS = false;

constexpr int PLATFORM_NUMBER = 3;
constexpr std::string_view version_name = "Linux";

constexpr char PATH_SEPARATOR = ':';
constexpr char SLASH = '/';
constexpr std::string_view SLASH_CHARS = "/";  // whatever can end the directory part of a path

}  // namespace platform
