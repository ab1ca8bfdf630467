/*
 * Checks the formatting of values by comparing it with the C library over many combinations of
 * flags, width and precision, and with fixed expectations where the runtime has rules of its own.
 * Formats and values are written as text and parsed into runtime objects, and the result is turned
 * back into a C++ string. Further tests cover long results, bad input, and output that was already
 * produced when an error occurs.
 */
#include "runtime/format.h"

#include <cmath>

#include "runtime/convert.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace std::literals;

namespace {

std::string sprintf_of(std::string_view format, std::string_view values) {
    return MakeCString(Owned(QSprintf(Owned(NewString(format)), parse(values))));
}

template <typename Value>
std::string c_formatted(const std::string& format, Value value) {
    // Room for the longest case: 1.7e308 with %f and precision 1100 takes 309 digits, a point,
    // 1100 decimals and perhaps a sign.
    char text[4096];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

std::vector<std::string> specifier_starts() {
    std::vector<std::string> starts;
    // With three widths and five precisions these make 90 starts. In "%0-" the minus wins over the
    // zero, as in C.
    for (const char* flags : {"%", "%-", "%+", "%0", "%+0", "%0-"}) {
        for (const char* width : {"", "3", "14"}) {
            // A lone point means precision zero, which differs from no precision at all.
            for (const char* precision : {"", ".", ".1", ".12", ".1100"})
                starts.push_back(flags + (width + std::string(precision)));
        }
    }
    return starts;
}

TEST(Format, SpecifiersMeanWhatTheyDoInC) {
    for (const std::string& start : specifier_starts()) {
        for (const std::int32_t n : {0, 7, -1, 48879, INT32_MAX, INT32_MIN}) {
            const Owned atom(make_atom(n));
            ASSERT_EQ(formatted(start + 'd', atom), c_formatted(start + 'd', n)) << start;
            // The runtime's %x prints capital letters, so it is matched with C's %X. Negative
            // numbers appear as 32-bit patterns, -1 as FFFFFFFF.
            ASSERT_EQ(formatted(start + 'x', atom), c_formatted(start + 'X', n)) << start;
            ASSERT_EQ(formatted(start + 'o', atom), c_formatted(start + 'o', n)) << start;
        }
        // These cover the sign of zero, rounding up to a new digit, the smallest and nearly the
        // largest double, infinity and not-a-number.
        for (const double x : {-0.0, 2.5, -0.00001234, 999999.5, 5e-324, 1.7e308, -HUGE_VAL, std::nan("")}) {
            for (const char letter : {'e', 'f', 'g'}) {
                ASSERT_EQ(formatted(start + letter, Owned(NewDouble(x))), c_formatted(start + letter, x))
                    << start;
            }
        }
        ASSERT_EQ(formatted(start + 's', parse("{\"hello\"}")), c_formatted(start + 's', "hello")) << start;
    }
}

TEST(Format, ValuesAreTakenAndConverted) {
    // Surplus values are ignored, a single atom serves one specifier, and %s turns an atom into
    // one character, 66.9 into B. %d cuts 2147483646.9 but rounds 10000000000.7, which is beyond
    // 32 bits, to 10000000001. Such large numbers also keep zero padding despite a precision,
    // unlike integers in C. A zero byte is kept in the format but ends the text of a %s value.
    const struct {
        std::string_view format, values, expected;
    } cases[] = {
        {"", "{}", ""},
        {"%5.1f|%-4s|", "{3.14159, \"ab\", 9}", "  3.1|ab  |"},
        {"%d%% of %d", "7", "7% of 7"},
        {"%s%s%.1f", "{65, 66.9, 2}", "AB2.0"},
        {"%d %d", "{-2.9, 2147483646.9}", "-2 2147483646"},
        {"%d %015.3d", "{10000000000.7, -3e9}", "10000000001 -00003000000000"},
        {"%x %o", "4294967295", "FFFFFFFF 37777777777"},
        {"a\0%3s"sv, "{{98, 0, 99}}", "a\0  b"sv},
    };
    for (const auto& [format, values, expected] : cases) EXPECT_EQ(sprintf_of(format, values), expected);
    // A format that is a single atom is plain text, so the percent sign is no incomplete specifier
    // here.
    EXPECT_EQ(show_new(QSprintf('%', 0)), "{37}");
}

TEST(Format, LongResultsAreWhole) {
    const std::string plain(5000, 'p');
    const Owned format(NewString(plain + "%100000d" + plain));
    // The number fills a field of 100000 places, which gives 99999 spaces and one digit.
    const std::string expected = plain + std::string(99999, ' ') + "1" + plain;
    EXPECT_EQ(MakeCString(Owned(QSprintf(format, 1))), expected);
    EXPECT_EQ(written_by([&](int file) { QPrintf(file, format, 1); }), expected);
}

TEST(Format, BadFormatsAndValuesAreReported) {
    // 4294967296 is the first value that does not fit 32 bits. In "%5-d" the flag comes after the
    // width and is refused. The nested sequence in the last row is reported although precision 1
    // would print only the first character.
    const struct {
        std::string_view format, values, message;
    } cases[] = {
        {"%d %d", "{1}", "not enough values to print in sprintf()"},
        {"50%", "1", "format specifier is incomplete (%)"},
        {"%5-", "1", "format specifier is incomplete (%5-)"},
        {"%3c", "1", "Unknown printf format (%3c)"},
        {"%5-d", "1", "Unknown printf format (%5-d)"},
        {"%1.2.3f", "1", "Unknown printf format (%1.2.3f)"},
        {"%99999999999999999999d", "1", "Your program has run out of memory."},
        {"%.1073741801d", "1", "Your program has run out of memory."},
        {"%o", "-1e10", "number is too big for %x or %o format"},
        {"%x", "4294967296", "number is too big for %x or %o format"},
        {"%d", "{{1}}", "a number was expected, not a sequence, for printf format (%d)"},
        {"%.1s", "{{1, {2}}}", "sequence found inside character string"},
    };
    for (const auto& bad : cases) EXPECT_FATAL(sprintf_of(bad.format, bad.values), bad.message);
    // The file number is checked even though the empty format writes nothing.
    EXPECT_FATAL(QPrintf(-1, parse("\"\""), 0), "bad file number (-1)");
}

TEST(Format, WhatWasFormattedBeforeAnErrorIsWritten) {
    // The finished part stays on the line before the report, whose own leading newline separates
    // the two.
    EXPECT_FATAL(QPrintf(STANDARD_ERROR, parse("\"n=%d, m=%d\""), parse("{1}")),
                 "n=1\nFatal run-time error:\nnot enough values to print in printf()");
    // A value that fails partway adds nothing: the A for 65 is not written, only the text before
    // the specifier.
    EXPECT_FATAL(QPrintf(STANDARD_ERROR, parse("\"s=%s\""), parse("{{65, {}}}")),
                 "s=\nFatal run-time error:");
}

}  // namespace
