// Standard routines that belong to no larger family, among them the two that turn any object into text.
#pragma once

#include <cstdio>
#include <string>

#include "runtime/object.h"

namespace stdlib {

using runtime::object;

constexpr double PI = 3.141592653589793;
constexpr double PI_HALF = PI / 2;

object instance();
void sleep(object seconds);
object reverse(object s);
object arccos(object x);
object arcsin(object x);

// x on one line, as {1,2.5,{97,98}}. The text is right as far as one character beyond `limit` and may be
// cut after that, which makes the start of a huge or deeply nested value cheap.
std::string sprint(object x, std::size_t limit = SIZE_MAX);

struct PrettyOptions {
    int ascii = 1;  // 0: numbers only, 1: characters beside them, 2: also quoted strings, 3: characters alone
    int indent = 2;
    int start_col = 1;
    int end_col = 78;
    std::string int_format = "%d";
    std::string fp_format = "%.10g";
    int ascii_min = 32;
    int ascii_max = 127;
    int line_max = 1000000000;  // after this many lines the rest is " ..."
};

// Writes x with nested sequences on indented lines of their own, and no line end after it.
void pretty_print(std::FILE* stream, object x, const PrettyOptions& options);

// The same to a file number. `options` holds any number of the leading members of PrettyOptions.
void pretty_print(object file, object x, object options);

}  // namespace stdlib
