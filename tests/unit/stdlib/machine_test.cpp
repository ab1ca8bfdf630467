/*
 * Checks how numbers are split into bytes and bits, lowest first, and put together again, and that
 * allocated strings end in zero.
 */
#include "stdlib/machine.h"

#include "runtime/convert.h"
#include "runtime/sequences.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace stdlib;

namespace {

TEST(Machine, NumbersAsBytes) {
    EXPECT_EQ(show_new(int_to_bytes(0x01020304)), "{4,3,2,1}");
    EXPECT_EQ(show_new(int_to_bytes(parse("4294967295"))), "{255,255,255,255}");
    EXPECT_EQ(show_new(int_to_bytes(-1)), "{-1,-1,-1,-1}");
    // Only the low eight bits of each element's whole part count, so -1, 255.5 and 511 all act as
    // 255.
    EXPECT_EQ(show_new(bytes_to_int(parse("{-1, 255.5, 255, 511}"))), "4294967295.0");
    EXPECT_EQ(show_new(bytes_to_int(parse("{1, 2, 0, 0, 9}"))), "513");
    EXPECT_FATAL(bytes_to_int(parse("{1, 2, 3}")), "bytes_to_int(): a sequence of four bytes was expected");
}

TEST(Machine, NumbersAsBits) {
    EXPECT_EQ(show_new(int_to_bits(6, 4)), "{0,1,1,0}");
    EXPECT_EQ(show_new(int_to_bits(-2, 3)), "{0,1,1}");
    EXPECT_EQ(show_new(int_to_bits(1, 0)), "{}");
    EXPECT_EQ(show_new(bits_to_int(parse("{0, 7, 0.5}"))), "6");
    EXPECT_EQ(show_new(bits_to_int(Owned(Repeat(1, 31)))), "2147483647.0");
    // Forty bits of -2 are a 0 and 39 ones, which are read back without a sign: 2^40 - 2 =
    // 1099511627774.
    EXPECT_EQ(show_new(bits_to_int(Owned(int_to_bits(-2, 40)))), "1099511627774.0");
}

TEST(Machine, AllocatedStringsEndInZero) {
    const Owned address(allocate_string(parse("{104, 105.5}")));
    EXPECT_STREQ(reinterpret_cast<const char*>(get_address("", address)), "hi");
    stdlib::free(address);
}

}  // namespace
