/*
 * Pins where the compiler picks a special instruction and, beside it, where it must not. That
 * depends on the declared types, on the value of a literal or constant, and on whether a result is
 * used directly or stored first.
 */
#include <gtest/gtest.h>

#include "tests/unit/frontend/listing.h"

// PLUS_I needs two integers and an integer target; with the atom `a`, PLUS stays and INTEGER_CHECK
// follows. L counts as an integer through K.
TEST(Rewrites, AResultGoesStraightIntoItsVariable) {
    expect_listings({
        {"i = s[j]", "RHS_SUBS_I s j i"},
        {"i = x[j]", "RHS_SUBS_CHECK x j i; INTEGER_CHECK i"},
        {"i = i + j  i = i - j  i += 1", "PLUS_I i j i; MINUS_I i j i; PLUS1_I i 0 i"},
        {"i = j + a  i = a - j", "PLUS j a i; INTEGER_CHECK i; MINUS a j i; INTEGER_CHECK i"},
        {"i = j  x = j  i = x", "ASSIGN_I j i; ASSIGN j x; ASSIGN x i; INTEGER_CHECK i"},
        {"constant K = 5, L = K  i = L", "ASSIGN 5 K; ASSIGN K L; ASSIGN_I L i"},
    });
}

// LENGTH gives an integer and CONCAT a sequence, whatever the operands. The literal 2.0 is whole,
// so it passes for an integer.
TEST(Rewrites, ACheckThatCannotFailIsLeftOut) {
    expect_listings({
        {"i = length(x)  a = find(x, y)  a = time()  s = x & y",
         "LENGTH x i; FIND x y a; TIME a; CONCAT x y s"},
        {"a = i  a = 2.5  s = \"\"  i = 2.0", "ASSIGN i a; ASSIGN 2.5 a; ASSIGN {} s; ASSIGN_I 2.0 i"},
        {"i = remainder(i, j)  i = not j  i = peek(j)", "REMAINDER i j i; NOT j i; PEEK j i"},
        {"i = floor(j / 2)", "FLOOR_DIV2 j 0 i"},
    });
}

// Two integers can multiply to more than 1073741823, -j leaves the range for j = -1073741824, and
// `i < x` is a sequence if x is one.
TEST(Rewrites, ACheckThatCanFailStays) {
    expect_listings({
        {"a = \"\"  s = 1  i = 2.5",
         "ASSIGN {} a; ATOM_CHECK a; ASSIGN 1 s; SEQUENCE_CHECK s; ASSIGN 2.5 i; INTEGER_CHECK i"},
        {"i = time()  s = length(x)  a = x & y",
         "TIME i; INTEGER_CHECK i; LENGTH x s; SEQUENCE_CHECK s; CONCAT x y a; ATOM_CHECK a"},
        {"i = i * j  i = -j  i = i < x",
         "MULTIPLY i j i; INTEGER_CHECK i; UMINUS j i; INTEGER_CHECK i; LESS i x i; INTEGER_CHECK i"},
        {"i = floor(a / 2)", "FLOOR_DIV2 a 0 i; INTEGER_CHECK i"},
        {"i = peek4s(j)  i = peek4u(j)", "PEEK4S j i; INTEGER_CHECK i; PEEK4U j i; INTEGER_CHECK i"},
        {"constant K = {1, 2}  a = K", "RIGHT_BRACE_2 2 1 K; ASSIGN K a; ATOM_CHECK a"},
    });
}

// A result stored in x must be kept, so LESS and IF stay apart there.
TEST(Rewrites, AComparisonJumpsByItself) {
    expect_listings({
        {"if i < j then end if", "LESS_IFW_I i j L1; L1:"},
        {"if i > 1 then end if", "GREATER_IFW_I i 1 L1; L1:"},
        {"if a != j then end if", "NOTEQ_IFW a j L1; L1:"},
        {"while not x do end while", "L1: NOT_IFW x L2; ENDWHILE L1; L2:"},
        {"x = y < z  if x then end if", "LESS y z x; IF x L1; L1:"},
        // The result took over the temporary that was known to be an integer.
        {"if length(s) <= 1 then end if", "LENGTH s t1; LESSEQ_IFW t1 1 L1; L1:"},
    });
}

// The test goes when the last operand is known to be 1, also through T. With 0, 0.5 or an `if` it
// stays.
TEST(Rewrites, AnEndlessLoopHasNoTest) {
    expect_listings({
        {"while 1 do exit end while", "L1: EXIT L2; ENDWHILE L1; L2:"},
        {"constant T = 1  while T do end while", "ASSIGN 1 T; L1: ENDWHILE L1"},
        {"while x and 1 do end while", "L1: SC1_AND_IF x t1 L2; ENDWHILE L1; L2:"},
        {"while 0 do end while", "L1: WHILE 0 L2; ENDWHILE L1; L2:"},
        {"while 0.5 do end while", "L1: WHILE 0.5 L2; ENDWHILE L1; L2:"},
        {"if 1 then end if", "IF 1 L1; L1:"},
    });
}

// FLOOR_DIV needs the quotient to reach `floor` directly: adding 1 or storing it in x first keeps
// DIVIDE and FLOOR.
TEST(Rewrites, ArithmeticWithOneAndTwo) {
    expect_listings({
        {"x = y + 1  x = 1.0 + y  x = 1 + 2", "PLUS1 y 0 x; PLUS1 y 0 x; PLUS1 2 0 x"},
        {"x = y * 2  x = 2 * y  x = power(y, 2)", "PLUS y y x; PLUS y y x; MULTIPLY y y x"},
        {"x = y / 2  x = 2 / y  x = power(2, y)", "DIV2 y 0 x; DIVIDE 2 y x; POWER 2 y x"},
        {"x = floor(y / z)", "FLOOR_DIV y z x"},
        {"x = floor(y / z + 1)", "DIVIDE y z t1; PLUS1 t1 0 t1; FLOOR t1 x"},
        {"x = y / z  x = floor(x)", "DIVIDE y z x; FLOOR x x"},
    });
}

// 1073741824 is already floating when the minus meets it, so M is floating too, although
// -1073741824 fits an integer.
TEST(Rewrites, ANegatedNumberIsALiteral) {
    expect_listings({
        {"x = -5  x = -2.0  x = -2.5", "ASSIGN -5 x; ASSIGN -2 x; ASSIGN -2.5 x"},
        {"constant M = -1073741824  x = -M", "ASSIGN -1073741824.0 M; ASSIGN 1073741824.0 x"},
        {"constant U = f(1)  x = -U  x = -\"a\"", "PROC f 1 U; UMINUS U x; UMINUS {97} x"},
    });
}

// The body may change j or a, so limit and step are copied to temporaries that stay taken: `-y`
// gets t3. The start is used just by FOR and is not copied.
TEST(Rewrites, ALoopCopiesTheBoundsThatCouldChange) {
    expect_listings({
        {"for k = i to j do i = k end for",
         "ASSIGN j t1; FOR_I 1 t1 i _toplevel_ k L2; L1: ASSIGN_I k i; ENDFOR_INT_UP1 L1 t1 k 1; L2:"},
        {"for k = 1 to -x by a do i = k ? -y end for",
         "UMINUS x t1; ASSIGN a t2; FOR t2 t1 1 _toplevel_ k L2; L1: ASSIGN k i; INTEGER_CHECK i; "
         "UMINUS y t3; QPRINT 1 t3; ENDFOR_GENERAL L1 t1 k t2; L2:"},
        {"for k = 1 to 3 do for m = 1 to k by 1 do end for end for",
         "FOR_I 1 3 1 _toplevel_ k L4; L1: FOR_I 1 k 1 _toplevel_ m L3; L2: ENDFOR_GENERAL L2 k m 1; "
         "L3: ENDFOR_INT_UP1 L1 3 k 1; L4:"},
    });
}

// In `r(n, m)` the parameter m receives n before m is passed on, so t1 saves it. `p` has its own
// parameters and needs no copy.
TEST(Rewrites, ARecursiveCallCopiesThePrivatesThatItCouldReplace) {
    expect_listings({
        {"procedure r(object m, object n) r(n, m) p(n, m) end procedure",
         "r { ASSIGN m t1; PROC r n t1; PROC p n m; RETURNP r }"},
        // Positions count from the bottom of the stack, where the target's path lies.
        {"function r(object m, object n) m[1][2] = r(x, n) + r(x, 1) return 0 end function",
         "r { LHS_SUBS1 m 1 t1 t2; ASSIGN n t3; PROC r x t3 t3; PROC r x 1 t4; PLUS t3 t4 t4; "
         "PASSIGN_SUBS t1 2 t4; RETURNF r 0; BADRETURNF }"},
    });
}
