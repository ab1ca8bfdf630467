/*
 * Pins the code that expressions compile to. A row pairs a piece of source with its listing, and
 * expect_listings compiles it after PRELUDE, which declares x, s, i, f and the like. The whole
 * text is compared, so another instruction, operand order or temporary fails the row.
 */
#include <gtest/gtest.h>

#include "tests/unit/frontend/listing.h"

// `or`, `and` and `xor` share one level: `x or y and z` takes the OR first. A chain of `&` becomes
// one CONCAT_N, its operands listed last first.
TEST(Expressions, OperatorsBindByLevelAndFromTheLeft) {
    expect_listings({
        {"x = x + y * z", "MULTIPLY y z t1; PLUS x t1 x"},
        {"x = x - y - z", "MINUS x y t1; MINUS t1 z x"},
        {"x = x / (y - z)", "MINUS y z t1; DIVIDE x t1 x"},
        {"x = x & y + z", "PLUS y z t1; CONCAT x t1 x"},
        {"x = x & y & z", "CONCAT_N 3 z y x x"},
        {"x = x < y & z = i", "CONCAT y z t1; LESS x t1 t1; EQUALS t1 i x"},
        {"x = x or y and z xor i >= j", "OR x y t1; AND t1 z t1; GREATEREQ i j t2; XOR t1 t2 x"},
        {"x = not y != -z * +i", "NOT y t1; UMINUS z t2; MULTIPLY t2 i t2; NOTEQ t1 t2 x"},
    });
}

// The product in the first row ends in t2, so t2 is the newest free one after the print and the
// next `x - y` gets it, not t1.
TEST(Expressions, TheNewestFreeTemporaryIsUsedAgain) {
    expect_listings({
        {"? (x - y) * (y - z)  ? x - y",
         "MINUS x y t1; MINUS y z t2; MULTIPLY t1 t2 t2; QPRINT 1 t2; MINUS x y t2; QPRINT 1 t2"},
        {"? {-x, -y, -z}  ? {-x, -y}",
         "UMINUS x t1; UMINUS y t2; UMINUS z t3; RIGHT_BRACE 3 t3 t2 t1 t3; QPRINT 1 t3; "
         "UMINUS x t3; UMINUS y t2; RIGHT_BRACE_2 t2 t3 t3; QPRINT 1 t3"},
        {"? -x  procedure q() ? -x end procedure  ? -y",
         "q { UMINUS x t1; QPRINT 1 t1; RETURNP q } UMINUS x t1; QPRINT 1 t1; UMINUS y t1; QPRINT 1 t1"},
    });
}

// `$` is the length of the innermost sequence being subscripted: of y, then of s, in `s[y[$] -
// f($)]`. An operand not known to be a sequence needs RHS_SUBS_CHECK.
TEST(Expressions, BracesSubscriptsAndDollar) {
    expect_listings({
        {"x = {}  x = {y}", "ASSIGN {} x; RIGHT_BRACE 1 y x"},
        {"x = s[i][j]", "RHS_SUBS s i t1; RHS_SUBS_CHECK t1 j x"},
        {"x = y[i..$]", "LENGTH y t1; RHS_SLICE y i t1 x"},
        {"x = s[i][$]", "RHS_SUBS s i t1; LENGTH t1 t2; RHS_SUBS_CHECK t1 t2 x"},
        {"x = s[y[$] - f($)]",
         "LENGTH y t1; RHS_SUBS_CHECK y t1 t1; LENGTH s t2; PROC f t2 t2; MINUS t1 t2 t2; RHS_SUBS s t2 x"},
        {"constant K = \"ab\", U = {x}  x = K[1]  x = U[1]",
         "ASSIGN {97,98} K; RIGHT_BRACE 1 x U; RHS_SUBS K 1 x; RHS_SUBS_CHECK U 1 x"},
        {"text t  t = s  x = t[1]", "ASSIGN s t; PROC text t t1; TYPE_CHECK; RHS_SUBS t 1 x"},
    });
}

// With tracing off, `trace(-x)` leaves no TRACE, yet its argument is still evaluated.
TEST(Expressions, Calls) {
    expect_listings({
        {"p(x, f(y))", "PROC f y t1; PROC p x t1"},
        {"x = small(y)  x = atom(y)", "PROC small y x; IS_AN_ATOM y x"},
        {"printf(i, s, time())  clear_screen()", "TIME t1; PRINTF i s t1; CLEAR_SCREEN"},
        {"x = routine_id(s)", "ROUTINE_ID _toplevel_ s 1 x"},
        {"x = call_func(i, s)  x = date()", "CALL_FUNC i s x; DATE x"},
        {"s = version()", "VERSION t1; ASSIGN t1 s; SEQUENCE_CHECK s"},
        {"write(i, x & y)  x = y", "CONCAT x y t1; WRITE i t1; ASSIGN y x"},
        {"trace(-x)  x = y", "UMINUS x t1; ASSIGN y x"},
        {"x = platform()", "ASSIGN 3 x"},
    });
}

// At the top, SC1_AND_IF jumps past the branch. In parentheses or under `xor` a value is needed,
// so both halves write t1. Within an argument, subscript or braces, plain AND and OR evaluate both
// sides.
TEST(Expressions, OnlyTheTopOfAConditionIsShortCircuited) {
    expect_listings({
        {"if x and y < z then ? 1 end if", "SC1_AND_IF x t1 L1; LESS y z t2; IF t2 L1; QPRINT 1 1; L1:"},
        {"if x or y then ? 1 end if", "SC1_OR_IF x t1 L1; IF y L2; L1: QPRINT 1 1; L2:"},
        {"if (x and y) then end if", "SC1_AND x t1 L1; SC2_AND y t1; L1: IF t1 L2; L2:"},
        {"while x or y and z do end while",
         "L1: SC1_OR x t1 L2; SC2_OR y t1; L2: SC1_AND_IF t1 t1 L3; WHILE z L3; ENDWHILE L1; L3:"},
        {"if x and y xor z then end if", "SC1_AND x t1 L1; SC2_AND y t1; L1: XOR t1 z t1; IF t1 L2; L2:"},
        {"if f(x and y) = s[x or y] & {x and y} then end if",
         "AND x y t1; PROC f t1 t1; OR x y t2; RHS_SUBS s t2 t2; AND x y t3; RIGHT_BRACE 1 t3 t3; "
         "CONCAT t2 t3 t3; EQUALS_IFW t1 t3 L1; L1:"},
    });
}

// Integers end at 1073741823; larger numbers become floating. `0.001e310` must give 1e+307, so the
// exponent may not overflow before the fraction is counted in. Elements are listed last first.
TEST(Literals, NumbersCharactersAndStrings) {
    expect_listings({
        {"? {1073741823, 1073741824, 0000000005, #3FFFFFFF, #40000000, #FFFFFFFFF}",
         "RIGHT_BRACE 6 68719476735.0 1073741824.0 1073741823 5 1073741824.0 1073741823 t1; QPRINT 1 t1"},
        {"? {2.0, .5, 1e3, 25E-2, 1e+22}", "RIGHT_BRACE 5 1e+22 0.25 1000.0 0.5 2.0 t1; QPRINT 1 t1"},
        {"? {1e400, 1e-400, 0.001e310, 1e99999999999}", "RIGHT_BRACE 4 inf 1e+307 0.0 inf t1; QPRINT 1 t1"},
        {"? 0.3  ? 1.15", "QPRINT 1 0.3; QPRINT 1 1.15"},
        {"x = s[1..2]", "RHS_SLICE s 1 2 x"},
        {R"(? {'A', '\n', '"', '\'', "\t\r\\\"--"})",
         "RIGHT_BRACE 5 {9,13,92,34,45,45} 39 34 10 65 t1; QPRINT 1 t1"},
        {"? {'\xE9', \"\xFF\"}", "RIGHT_BRACE_2 {255} 233 t1; QPRINT 1 t1"},
    });
}

// \xAB gives LENGTH at first but a PROC once the piece defines its own `length`, so the byte is
// looked up like the name.
TEST(Scanner, CompactBytesStandForKeywordsAndBuiltIns) {
    expect_listings({
        {"\x81x\x98y\x83?\xAB(s)?\xEA()\x82\x81",
         "XOR x y t1; IF t1 L1; LENGTH s t1; QPRINT 1 t1; QPRINT 1 3; L1:"},
        {"function length(object v) return v end function  ? \xAB(s)",
         "length { RETURNF length v; BADRETURNF } PROC length s t1; QPRINT 1 t1"},
    });
}
