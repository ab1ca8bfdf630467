// Compiles a piece of source and shows the IL as text, such as
//
//     LESS_IFW_I i j L1; PLUS1 x 0 t1; QPRINT 1 t1; L1:
//
// Labels are numbered by position, temporaries by age. The routines of the piece come first, each as
// `name { ... }`. The piece follows PRELUDE, whose own code is not shown, and neither is the last RETURNT.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

constexpr std::string_view PRELUDE =
    "without warning\n"
    "object x, y, z  integer i, j  atom a  sequence s\n"
    "x = 0  y = 0  z = 0  i = 0  j = 0  a = 0  s = {}\n"
    "function f(object v) return v end function\n"
    "function sets_s() s = {} return 1 end function\n"
    "procedure p(object v, object w) end procedure\n"
    "type small(integer n) return n < 9 end type\n"
    "type text(sequence chars) return 1 end type\n";

struct Translation {
    std::string source;
    std::string_view listing;
};

void expect_listings(std::initializer_list<Translation> table);

// Compiles the piece in a child process, since a process compiles only once, and expects `describe` to say
// this about the result.
void expect_compiled(std::string_view source, std::string (*describe)(), std::string_view expected);
