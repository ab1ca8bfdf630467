// What no program can see of values: the words and blocks themselves, their counts, and spare room.
#include <cmath>
#include <cstring>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/operators.h"
#include "runtime/random.h"
#include "runtime/search.h"
#include "runtime/sequences.h"
#include "tests/unit/support.h"

using namespace runtime;

namespace {

constexpr std::string_view OUT_OF_MEMORY = "Your program has run out of memory.\nOne moment please...";

// Each pass hands its reference to s over to the new sequence, so releasing the outermost one must
// take the whole chain down.
Owned nested(int levels) {
    object s = 1;
    while (levels-- > 0) s = make_sequence({s});
    return Owned(s);
}

std::int64_t room_in_front(object s) { return sequence_block(s)->begin() - first_slot(sequence_block(s)); }

TEST(Blocks, HaveTheLayoutThatSharedLibrariesRelyOn) {
    const Owned s(NewString("a\xFF"));
    // The top three bits of an object tell its kind and the rest is its block's address divided by
    // 8, so the shift drops the tag and restores the address.
    const std::uint32_t address = static_cast<std::uint32_t>(object{s}) << 3;
    std::uint32_t words[7];
    std::memcpy(words, sequence_block(s), sizeof words);
    EXPECT_EQ(static_cast<std::uint32_t>(object{s}) >> 29, 0b100U);
    // The first word points one slot before the first element, so that base[1] is element 1: the
    // header takes 16 bytes, and address + 12 is one word short of its end. The length, the
    // reference count and the spare room at the end follow, then the elements and the end marker.
    EXPECT_EQ(std::to_array(words),
              std::to_array<std::uint32_t>({address + 12, 2, 1, 0, 'a', 255, 0xBFFFFFFF}));

    const Owned d(NewDouble(1.0));
    std::memcpy(words, double_block(d), 12);
    EXPECT_EQ(static_cast<std::uint32_t>(object{d}) >> 29, 0b101U);
    EXPECT_EQ(words[1], 0x3FF00000U);
    EXPECT_EQ(words[2], 1U);
}

TEST(Blocks, ReleaseReachesEachSharedElementOnceAndAnyDepth) {
    const Owned shared = parse("{2.5}");
    // The outer sequence reaches shared twice, which with the owner here makes three references,
    // and its release must take off two. A release that called itself for each of the 200000
    // levels could exhaust the stack.
    DeRef1(
        make_sequence({Ref(shared), nested(200000).release(), make_sequence({Ref(shared)}), NewDouble(1)}));
    EXPECT_EQ(ref_count(shared), 1);
    EXPECT_EQ(show(shared), "{2.5}");
}

TEST(Blocks, AreReusedUnlessThePoolsAreBypassed) {
    const std::size_t before = cache_size;
    const object d = NewDouble(1);
    const object s = NewString("abc");
    DeRef1(d);
    DeRef1(s);
    if (QELM_CHECKED) {
        EXPECT_EQ(cache_size, before);
    } else {
        // d and s are stale by now and serve only as words to compare. The block freed last is
        // given out first, and "xy" draws on the same pool as "abc".
        EXPECT_EQ(Owned(NewDouble(2)), d);
        EXPECT_EQ(Owned(NewString("xy")), s);
    }
}

TEST(Blocks, ThatCannotBeHadEndTheRun) {
    // Each of these statements runs in a child process, so neither the end of the run nor the
    // altered cache_size reaches the tests that follow.
    EXPECT_FATAL(NewS1(MAX_SEQUENCE_LENGTH + 1), OUT_OF_MEMORY);
    EXPECT_FATAL(NewS1(MAX_SEQUENCE_LENGTH), OUT_OF_MEMORY);
    // Before it gives up, the allocator empties its caches, even when their count has gone wrong.
    EXPECT_FATAL((cache_size += 3, NewS1(MAX_SEQUENCE_LENGTH)), OUT_OF_MEMORY);

    // The lengths add up to more than 32 bits hold.
    const Owned piece(Repeat(0, 1 << 20));
    object joined = 0;
    // The true length is 4097 * 2^20 = 2^32 + 2^20. Kept in 32 bits it would wrap to 1048576,
    // which looks like a length that can be had.
    EXPECT_FATAL(Concat_N(&joined, std::vector<object>(4097, piece)), OUT_OF_MEMORY);

    // The memory checker brings a `new` of its own.
    if (!QELM_CHECKED) {
        volatile std::size_t too_much = UINT32_MAX - 4096;
        EXPECT_FATAL(::operator delete(::operator new(too_much)), OUT_OF_MEMORY);
    }
}

TEST(Numbers, BecomeIntegersOnlyWithinTheRange) {
    EXPECT_EQ(DoubleToInt(parse("1073741823.0")), MAXINT);
    // Integers run from -1073741824 to 1073741823, so the first two lie one step outside. What
    // cannot become an integer comes back as the same object, not as a copy.
    for (const char* text : {"1073741824.0", "-1073741825.0", "2.5", "nan", "inf"}) {
        const Owned d = parse(text);
        EXPECT_EQ(DoubleToInt(d), d) << text;
    }
    EXPECT_EQ(show_new(make_atom32(0x3FFFFFFF)), "1073741823");
    EXPECT_EQ(show_new(make_atom32(0xFFFFFFFF)), "4294967295.0");
    EXPECT_EQ(get_pos_int("", parse("4294967295.0")), -1);
    EXPECT_EQ(get_address("", -1), 0xFFFFFFFF);
}

TEST(Sequences, GrowInPlaceIntoTheirSpareRoom) {
    const Owned original(NewString("12345678"));
    object s = 0;
    Prepend(&s, original, 'a');
    EXPECT_EQ(room_in_front(s), 5);
    const object block = s;
    Prepend(&s, s, 'b');
    EXPECT_EQ(s, block);

    Append(&s, s, 'c');
    EXPECT_EQ(sequence_block(s)->postfill, 5);
    const object grown = s;
    Concat(&s, s, 'd');
    // The string is ba12345678cd by now, and the slice drops its first and last elements. With no
    // other holder the block is trimmed where it is: the room at either end goes from 4 back to 5,
    // and the end marker moves up behind the c.
    RHS_Slice(&s, s, 2, 11);
    EXPECT_EQ(s, grown);
    EXPECT_EQ(room_in_front(s), 5);
    EXPECT_EQ(sequence_block(s)->postfill, 5);
    EXPECT_EQ(*sequence_block(s)->end(), NOVALUE_WORD);
    EXPECT_EQ(MakeCString(Owned(s)), "a12345678c");
    EXPECT_EQ(MakeCString(original), "12345678");
}

TEST(Sequences, CountTheElementsThatTheyCopyAndDrop) {
    const Owned d(NewDouble(2.5));
    object s = Repeat(d, 100);
    Concat(&s, s, s);
    EXPECT_EQ(ref_count(d), 201);
    AssignSlice(&s, 1, 50, 0);
    // Assigning 0 to 50 places has left 151 references. Elements 41 to 190 stay, so 10 zeros and
    // 140 doubles, which with the one that d holds makes 141.
    RHS_Slice(&s, s, 41, 190);
    EXPECT_EQ(ref_count(d), 141);

    // A small slice must not keep the large block alive.
    RHS_Slice(&s, s, 10, 11);
    EXPECT_EQ(room_in_front(s) + sequence_block(s)->postfill, 0);
    EXPECT_EQ(show_new(s), "{0,2.5}");
    EXPECT_EQ(ref_count(d), 1);
}

TEST(Sequences, RefuseASliceOfAnotherLength) {
    object s = NewString("abc");
    EXPECT_FATAL(AssignSlice(&s, 1, 2, parse("{1,2,3}")),
                 "lengths do not match on assignment to slice (2 != 3)");
    DeRef1(s);
}

TEST(Operators, GiveTheRightKindOfNumber) {
    // A whole result is not always an integer. The kind of a product follows the size of its
    // factors, so 16384 * 32768 gives 536870912.0 although an integer could hold it; likewise 3 to
    // the power 4 gives 81, but to the power 5 gives 243.0. The bit operations give signed 32-bit
    // results, so 4294967295.0 comes out as -1. A nan counts as less than 2, as not unequal to it,
    // and as false for XOR.
    const struct {
        Opcode op;
        const char *a, *b, *result;
    } cases[] = {
        {PLUS, "{1073741823,1,{2,3}}", "{1,2.0,2}", "{1073741824.0,3.0,{4,5}}"},
        {MINUS, "-1073741824", "{1,0}", "{-1073741825.0,-1073741824}"},
        {MULTIPLY, "{16383,16384,-32768,100,128}", "{32767,32768,16383,4194303,4194303}",
         "{536821761,536870912.0,-536838144,419430300,536870784.0}"},
        {DIVIDE, "{7,6,-1073741824}", "{2,3,-1}", "{3.5,2,1073741824.0}"},
        {REMAINDER, "{-7,-6.0,7.5,1e17}", "{2,3,2,7}", "{-1,-0.0,1.5,5.0}"},
        {POWER, "{2,2,3,3,178,179,5,7}", "{29,30,4,5,2,2,-1,0}",
         "{536870912,1073741824.0,81,243.0,31684,32041.0,0.2,1}"},
        {AND_BITS, "{4294967295.0,12}", "{4294967295.0,-1}", "{-1,12}"},
        {OR_BITS, "2147483648.0", "0", "-2147483648.0"},
        {LESS, "{nan,1,2}", "2", "{1,1,0}"},
        {NOTEQ, "{nan,2.0,3}", "2", "{0,0,1}"},
        {XOR, "{nan,0.5,0}", "1", "{1,0,1}"},
    };
    for (const auto& [op, a, b, result] : cases) {
        EXPECT_EQ(show_new(binary_op(op, parse(a), parse(b))), result) << opnames[op];
    }
    EXPECT_EQ(show_new(unary_op(UMINUS, parse("{-1073741824,{2.0}}"))), "{1073741824.0,{-2.0}}");
    EXPECT_EQ(show_new(unary_op(FLOOR, parse("{3,-2.5}"))), "{3,-3.0}");
}

// A sequence's text inside so many more braces, which is deeper than the walks over nested data recurse.
std::string deeper(std::string_view text) {
    constexpr int LEVELS = 20;
    // An atom stays bare, since it is applied to every element at whatever depth. Two sequences
    // get the same number of braces and so still match level by level.
    return text.starts_with('{') ? std::string(LEVELS, '{') + std::string(text) + std::string(LEVELS, '}')
                                 : std::string(text);
}

TEST(Operators, TakeNestedOperandsElementByElementAtAnyDepth) {
    const struct {
        Opcode op;
        const char *a, *b, *result;
    } cases[] = {
        {PLUS, "{1,{2,{3,{}}},4.5}", "10", "{11,{12,{13,{}}},14.5}"},
        {MINUS, "10", "{{1},{{2.5},3}}", "{{9},{{7.5},7}}"},
        {MULTIPLY, "{{1,{2}},3}", "{{2,3},{4,5}}", "{{2,{6}},{12,15}}"},
        {EQUALS, "{{1,{2}},{}}", "{{1,{3}},{}}", "{{1,{0}},{}}"},
    };
    for (const auto& [op, a, b, result] : cases) {
        EXPECT_EQ(show_new(binary_op(op, parse(a), parse(b))), result) << opnames[op];
        EXPECT_EQ(show_new(binary_op(op, parse(deeper(a)), parse(deeper(b)))), deeper(result)) << opnames[op];
    }
    EXPECT_EQ(show_new(unary_op(NOT, parse("{{0,{1,{}}},2.5}"))), "{{1,{0,{}}},0}");
    EXPECT_EQ(show_new(unary_op(NOT, parse(deeper("{{0,{1,{}}},2.5}")))), deeper("{{1,{0,{}}},0}"));
    // Of two pairs of unequal lengths, the one met first in the order of the elements is reported.
    const std::string_view a = "{{1,{1}},{1,2,3}}", b = "{{1,{1,2}},{1}}";
    // Inside the first elements {1} meets {1,2}, which gives 1 != 2. A walk that finished each
    // level before going down would come to {1,2,3} against {1} first and report 3 != 1.
    EXPECT_FATAL(binary_op(PLUS, parse(a), parse(b)), "sequence lengths are not the same (1 != 2)");
    EXPECT_FATAL(binary_op(PLUS, parse(deeper(a)), parse(deeper(b))),
                 "sequence lengths are not the same (1 != 2)");
}

TEST(Searching, ComparesNestedValuesByTheirFirstDifferenceAtAnyDepth) {
    const struct {
        const char *a, *b;
        // The first difference settles the order: in the first row 3 < 4 decides before 0 is set
        // against -5. A sequence that ends early is the lesser, and 2.0 equals 2.
        int order;
    } cases[] = {
        {"{{1,{2,3}},0}", "{{1,{2,4}},-5}", -1},
        {"{{1},{2}}", "{{1},{2},{}}", -1},
        {"{{1,2},0}", "{{1},9}", 1},
        {"{{1,{2.0}}}", "{{1,{2}}}", 0},
    };
    for (const auto& [shallow_a, shallow_b, order] : cases) {
        for (const auto& [a, b] : {std::pair<std::string, std::string>{shallow_a, shallow_b},
                                   std::pair{deeper(shallow_a), deeper(shallow_b)}}) {
            EXPECT_EQ(compare(parse(a), parse(b)), order) << a << " " << b;
            EXPECT_EQ(compare(parse(b), parse(a)), -order) << b << " " << a;
            EXPECT_EQ(equal(parse(a), parse(b)), order == 0) << a << " " << b;
        }
    }
    EXPECT_EQ(find(parse("{1,{2}}"), parse("{{1,{3}},{1,{2}}}")), 2);
}

TEST(Searching, FindsAnEqualDoubleAnywhereInALongRunOfIntegers) {
    const Owned pattern = parse("{3,1}");
    // 39 is the last place where {3,1} still fits into 40 elements.
    for (const int position : {1, 16, 17, 32, 39}) {
        const Owned s(Repeat(1, 40));
        // base counts from 1. The integer overwritten holds no reference, and s takes over that of
        // the new double.
        sequence_block(s)->base[position] = NewDouble(3);
        EXPECT_EQ(find(3, s), position);
        EXPECT_EQ(q_match(pattern, s), position);
        EXPECT_EQ(find(2, s), 0);
    }
}

TEST(RandomNumbers, FollowFromTheSeed) {
    set_rand(5);
    // Seed 5 starts one half at 5 + 1 = 6 and the other at 998 - 5 = 993. The first gives the
    // upper 16 bits, here 7, and the second the lower, here 2466.
    EXPECT_EQ(good_rand(), (6U * 40014 >> 15 << 16) | (993U * 40692 >> 14));

    // Either half of the generator would stay at 0 for ever.
    set_rand(-1);
    // -1 + 1 and, below, 998 - 998 both come to 0, and a half that would start there starts at 1
    // instead.
    EXPECT_EQ(good_rand() >> 16, 40014U >> 15);
    set_rand(998);
    EXPECT_EQ(good_rand() & 0xFFFF, 40692U >> 14);
}

}  // namespace
