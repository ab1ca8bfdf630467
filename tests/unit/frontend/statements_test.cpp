/*
 * Pins the code of assignments, type checks, branches and initialization checks, and of the trace
 * and profile options. Neighbouring rows differ in what decides the outcome, such as a declared
 * type or what a call may change. PRELUDE gives its variables values, so initialization checks
 * appear for names that a row declares itself.
 */
#include <gtest/gtest.h>

#include "tests/unit/frontend/listing.h"

// The plain form needs a target known to be a sequence, and _I also an integer value. `x[-i] *=
// -y` computes the subscript once, in t1, for both the read and the write.
TEST(Assignments, ToAnElementOrASlice) {
    expect_listings({
        {"s[i] = x  s[i] = j  x[i] = j", "ASSIGN_SUBS s i x; ASSIGN_SUBS_I s i j; ASSIGN_SUBS_CHECK x i j"},
        {"s[i..$] = x", "LENGTH s t1; ASSIGN_SLICE s i t1 x"},
        {"x[-i] *= -y",
         "UMINUS i t1; UMINUS y t2; ASSIGN_OP_SUBS x t1 t3; MULTIPLY t3 t2 t3; ASSIGN_SUBS x t1 t3"},
        {"s[i..j] /= y", "ASSIGN_OP_SLICE s i j t1; DIVIDE t1 y t1; ASSIGN_SLICE s i j t1"},
        {"x -= y  s &= y", "MINUS x y x; CONCAT s y s"},
    });
}

// LHS_SUBS1 puts the path in t1, a deeper level replaces it there, and the last step stores
// through it. `$` on the path becomes PLENGTH, but on y inside a subscript it is LENGTH.
TEST(Assignments, ThroughAPath) {
    expect_listings({
        {"s[1][2][3] = x", "LHS_SUBS1 s 1 t1 t2; LHS_SUBS t1 2 t1 0; PASSIGN_SUBS t1 3 x"},
        {"s[1][2..3] = x  ? -x", "LHS_SUBS1 s 1 t1 t2; PASSIGN_SLICE t1 2 3 x; UMINUS x t2; QPRINT 1 t2"},
        {"s[1][2] += x", "LHS_SUBS1 s 1 t1 t2; PASSIGN_OP_SUBS t1 2 t3; PLUS t3 x t3; PASSIGN_SUBS t1 2 t3"},
        {"s[1][2..3] -= x",
         "LHS_SUBS1 s 1 t1 t2; PASSIGN_OP_SLICE t1 2 3 t3; MINUS t3 x t3; PASSIGN_SLICE t1 2 3 t3"},
        {"s[1][$] = 0", "LHS_SUBS1 s 1 t1 t2; PLENGTH t1 t3; PASSIGN_SUBS t1 t3 0"},
        {"s[1][y[$]] = 0", "LHS_SUBS1 s 1 t1 t2; LENGTH y t3; RHS_SUBS_CHECK y t3 t3; PASSIGN_SUBS t1 t3 0"},
    });
}

// The copy is made when the right side is the very element that the path runs through, or when a
// call may assign the variable, also indirectly as in g. call_func may reach other routines, so x
// is copied, but the private v is not.
TEST(Assignments, APathStartsFromACopyWhenTheRightSideMayChangeIt) {
    expect_listings({
        {"s[1][2] = s[1]", "LHS_SUBS1_COPY s 1 t1 t2; RHS_SUBS s 1 t3; PASSIGN_SUBS t1 2 t3; ASSIGN t2 s"},
        {"s[1][2] = s[1][2]",
         "LHS_SUBS1 s 1 t1 t2; RHS_SUBS s 1 t3; RHS_SUBS_CHECK t3 2 t3; PASSIGN_SUBS t1 2 t3"},
        {"s[1][2] = s & 1", "LHS_SUBS1 s 1 t1 t2; CONCAT s 1 t3; PASSIGN_SUBS t1 2 t3"},
        {"s[1][2] = sets_s()", "LHS_SUBS1_COPY s 1 t1 t2; PROC sets_s t3; PASSIGN_SUBS t1 2 t3; ASSIGN t2 s"},
        {"x[1][2] = sets_s()", "LHS_SUBS1 x 1 t1 t2; PROC sets_s t3; PASSIGN_SUBS t1 2 t3"},
        {"function g() return sets_s() end function  s[1][2] = g()",
         "g { PROC sets_s t1; RETURNF g t1; BADRETURNF } "
         "LHS_SUBS1_COPY s 1 t1 t2; PROC g t3; PASSIGN_SUBS t1 2 t3; ASSIGN t2 s"},
        {"procedure q(object v) v[1][2] = call_func(i, s) x[1][2] = call_func(i, s) end procedure",
         "q { LHS_SUBS1 v 1 t1 t2; CALL_FUNC i s t3; PASSIGN_SUBS t1 2 t3; "
         "LHS_SUBS1_COPY x 1 t3 t2; CALL_FUNC i s t1; PASSIGN_SUBS t3 2 t1; ASSIGN t2 x; RETURNP q }"},
    });
}

// Storing into h[1] can break `text`, so the type is called again after it. Without type_check the
// calls to `small` and `text` and the ATOM_CHECK go, but integers and sequences are still checked.
TEST(TypeChecks, FollowTheDeclaredTypeAndTheOption) {
    const std::string routine =
        "procedure q(integer b, atom c, sequence d, object e, small g, text h) h[1] = 0 end procedure";
    expect_listings({
        {routine,
         "q { INTEGER_CHECK b; ATOM_CHECK c; SEQUENCE_CHECK d; INTEGER_CHECK g; PROC small g t1; TYPE_CHECK; "
         "PROC text h t1; TYPE_CHECK; ASSIGN_SUBS_I h 1 0; PROC text h t1; TYPE_CHECK; RETURNP q }"},
        {"without type_check " + routine,
         "q { INTEGER_CHECK b; SEQUENCE_CHECK d; INTEGER_CHECK g; SEQUENCE_CHECK h; ASSIGN_SUBS_I h 1 0; "
         "RETURNP q }"},
    });
}

// `exit` leaves the innermost loop: the first goes to L4, after the `while`, the one in the `for`
// to L3. In the first row the inner ELSE lands on `? 4`, the outer ones at L5.
TEST(Branches, EachConstructPatchesItsOwnJumps) {
    expect_listings({
        {"if x then ? 1 elsif y and z then if z then ? 2 else ? 3 end if ? 4 else ? 5 end if",
         "IF x L1; QPRINT 1 1; ELSE L5; L1: SC1_AND_IF y t1 L4; IF z L4; IF z L2; QPRINT 1 2; ELSE L3; "
         "L2: QPRINT 1 3; L3: QPRINT 1 4; ELSE L5; L4: QPRINT 1 5; L5:"},
        {"while x do exit for k = 1 to 2 do exit end for ? 1 end while",
         "L1: WHILE x L4; EXIT L4; FOR_I 1 2 1 _toplevel_ k L3; L2: EXIT L3; ENDFOR_INT_UP1 L2 2 k 1; "
         "L3: QPRINT 1 1; ENDWHILE L1; L4:"},
    });
}

// A false y would land on the ELSE that ends the branch, so it goes to L3 at once. The jump of
// FOR_I is not shortened: it stops at L2, where an ELSE stands.
TEST(Branches, AJumpToAJumpGoesStraightOn) {
    expect_listings({
        {"if x then while y do exit end while else ? 1 end if",
         "IF x L2; L1: WHILE y L3; EXIT L3; ENDWHILE L1; ELSE L3; L2: QPRINT 1 1; L3:"},
        {"procedure q() while x do if y then ? 1 end if end while end procedure",
         "q { L1: WHILE x L2; IF y L1; QPRINT 1 1; ENDWHILE L1; L2: RETURNP q }"},
        {"if x then for k = 1 to 2 do end for else end if",
         "IF x L3; FOR_I 1 2 1 _toplevel_ k L2; L1: ENDFOR_INT_UP1 L1 2 k 1; L2: ELSE L3; L3:"},
    });
}

// After one check or an assignment the value is known. What a branch or a routine body proves
// holds just inside it, so u is checked again after `end if` and after q. The parameter v needs no
// check.
TEST(InitChecks, AVariableIsCheckedUntilItMustHaveAValue) {
    expect_listings({
        {"object u  u = u  ? u", "GLOBAL_INIT_CHECK u; ASSIGN u u; QPRINT 1 u"},
        {"object u, w  u -= 1  w[1] = u",
         "GLOBAL_INIT_CHECK u; MINUS u 1 u; GLOBAL_INIT_CHECK w; ASSIGN_SUBS_CHECK w 1 u"},
        {"object u  if x then u = 1 ? u end if  ? u",
         "IF x L1; ASSIGN 1 u; QPRINT 1 u; L1: GLOBAL_INIT_CHECK u; QPRINT 1 u"},
        {"object u  procedure q(object v) object w  p(v, w) p(u, w) end procedure  ? u",
         "q { PRIVATE_INIT_CHECK w; PROC p v w; GLOBAL_INIT_CHECK u; PROC p u w; RETURNP q } "
         "GLOBAL_INIT_CHECK u; QPRINT 1 u"},
    });
}

// The first operand is read in any case, so u is not checked again in the branch. The second may
// be skipped, so w is. A check made inside the `if` does not count after it.
TEST(InitChecks, AReadThatMayBeSkippedProvesNothing) {
    expect_listings({
        {"object u, w  if u and w then p(u, w) end if",
         "GLOBAL_INIT_CHECK u; SC1_AND_IF u t1 L1; GLOBAL_INIT_CHECK w; IF w L1; GLOBAL_INIT_CHECK w; "
         "PROC p u w; L1:"},
        {"object u  if x or f({s[u]}) then end if  ? u  ? u",
         "SC1_OR_IF x t1 L1; GLOBAL_INIT_CHECK u; RHS_SUBS s u t2; RIGHT_BRACE 1 t2 t2; PROC f t2 t2; IF t2 "
         "L1; "
         "L1: GLOBAL_INIT_CHECK u; QPRINT 1 u; QPRINT 1 u"},
        {"object u  if x then elsif u then ? u end if  ? u",
         "IF x L1; ELSE L2; L1: GLOBAL_INIT_CHECK u; IF u L2; QPRINT 1 u; L2: GLOBAL_INIT_CHECK u; QPRINT 1 "
         "u"},
    });
}

// A routine defined after an assignment runs before it only when an id taken by the top-level code leads to
// it: a routine_id inside a routine finds no routine defined after that one.
TEST(InitChecks, OnlyAnIdTakenAtTopLevelLetsALaterRoutineRunEarly) {
    // `u = 1` stands before r in both rows, yet r checks u in the second, where the id is taken
    // before that assignment.
    expect_listings({
        {"object u  procedure q() ? routine_id(\"q\") end procedure  u = 1  procedure r() ? u end procedure",
         "q { ROUTINE_ID q {113} 1 t1; QPRINT 1 t1; RETURNP q } r { QPRINT 1 u; RETURNP r } ASSIGN 1 u"},
        {"object u  ? routine_id(\"q\")  u = 1  procedure r() ? u end procedure",
         "r { GLOBAL_INIT_CHECK u; QPRINT 1 u; RETURNP r } ROUTINE_ID _toplevel_ {113} 1 t1; QPRINT 1 t1; "
         "ASSIGN 1 u"},
    });
}

// The piece begins on line 9.
TEST(Options, TraceAndProfileMarkTheCode) {
    expect_listings({
        {"with profile\n x = 1  y = 2\n if x then\n elsif y then\n else\n end if\n while x do\n end while",
         "STARTLINE 10; ASSIGN 1 x; ASSIGN 2 y; STARTLINE 11; IF x L1; ELSE L2; L1: STARTLINE 12; IF y L2; "
         "ELSE L2; L2: STARTLINE 15; L3: WHILE x L4; STARTLINE 16; ENDWHILE L3; L4:"},
        {"with trace\n for k = 1 to 2 do\n x = f(k)\n end for  trace(1)",
         "STARTLINE 10; FOR_I 1 2 1 _toplevel_ k L2; L1: DISPLAY_VAR k; STARTLINE 11; PROC f k t1; "
         "UPDATE_GLOBALS; ASSIGN t1 x; DISPLAY_VAR x; STARTLINE 12; ENDFOR_INT_UP1 L1 2 k 1; "
         "L2: ERASE_SYMBOL k; TRACE 1"},
        {"with trace\n procedure q(object v)\n return\n end procedure",
         "q { ERASE_PRIVATE_NAMES q; DISPLAY_VAR v; UPDATE_GLOBALS; STARTLINE 11; ERASE_PRIVATE_NAMES q; "
         "RETURNP q; STARTLINE 12; ERASE_PRIVATE_NAMES q; RETURNP q }"},
        {"with trace--comment ? 1\n without trace with 2 without profile_time\n ? 2", "QPRINT 1 2"},
    });
}
