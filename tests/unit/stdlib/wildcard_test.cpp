/*
 * Checks case changes on text and on nested sequences, then runs each pattern through both
 * matchers, which differ on file names: *.* takes README as a file, while a bare * refuses a.q.
 */
#include "stdlib/wildcard.h"

#include "runtime/allocator.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace stdlib;

namespace {

TEST(Wildcard, OnlyLettersChangeCase) {
    EXPECT_EQ(lower("@AZ[ az \xC4"), "@az[ az \xC4");
    EXPECT_EQ(show_new(upper(parse("{96, 97, 122, 123, 228}"))), "{96,65,90,123,228}");
    // Values from 65 to 90 gain 32, even 65.5 and those in nested sequences, but 321 stays,
    // although its low byte is 65.
    EXPECT_EQ(show_new(lower(parse("{64, 65, {90, 91}, 65.5, 321}"))), "{64,97,{122,91},97.5,321}");
    EXPECT_EQ(upper('a'), 'A');
}

TEST(Wildcard, Matching) {
    const struct {
        std::string_view pattern, text;
        bool as_text, as_file;
    } cases[] = {
        {"", "", true, true},           {"*", "", true, true},           {"*", "a.q", true, false},
        {"*.*", "README", false, true}, {"*.q", "a.q.q", true, true},    {"*.q", "a.qx", false, false},
        {"*.q", "a.Q", false, false},   {"a**b*c", "axbxc", true, true}, {"*a?c*", "xxabcx", true, true},
        {"*abc*", "ab", false, false},  {"a?c", "ac", false, false},     {"a?", "a", false, false},
        {"*b", "*xb", false, false},  // a star that faces a star stands for just that
    };
    for (const auto& row : cases) {
        const Owned pattern(NewString(row.pattern));
        const Owned text(NewString(row.text));
        EXPECT_EQ(wildcard_match(pattern, text), row.as_text) << row.pattern << " on " << row.text;
        EXPECT_EQ(wildcard_file(pattern, text), row.as_file) << row.pattern << " on " << row.text;
        // Matching must leave the caller's text at the length that it had.
        EXPECT_EQ(length(text), std::ssize(row.text));
    }
}

}  // namespace
