// The constants in which the platforms differ, as qxw has them.
#pragma once

#include <string_view>

namespace platform {

constexpr bool QLINUX = false;
constexpr bool QWINDOWS = true;

constexpr int PLATFORM_NUMBER = 2;
constexpr std::string_view version_name = "WIN32";

constexpr char PATH_SEPARATOR = ';';
constexpr char SLASH = '\\';
constexpr std::string_view SLASH_CHARS = "\\/:";  // whatever can end the directory part of a path

}  // namespace platform
