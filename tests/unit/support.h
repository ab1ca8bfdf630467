// Shared by the unit tests. They run with the library started, in an empty directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/object.h"

// The object that a text such as {1, 2.0, "ab", {}} denotes. A number with a point or an exponent is a
// double.
runtime::Owned parse(std::string_view text);

// An object as {1,2.0,{97,98},{}}. Unlike the language's printers, it tells 2 from 2.0.
std::string show(runtime::object x);

// The same for a result whose reference is handed over.
inline std::string show_new(runtime::object x) { return show(runtime::Owned(x)); }

// Matches any text that holds this one.
testing::Matcher<const std::string&> containing(std::string_view text);

// The statement must end the run with status 1 and this message.
#define EXPECT_FATAL(statement, message) \
    EXPECT_EXIT(statement, testing::ExitedWithCode(1), containing(message))
