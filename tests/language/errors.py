"""One-line programs that end with a run-time error, and their messages.

Each runs after PRELUDE. A message from the executor comes with the place of the error, which is the top level
of that line unless the row says otherwise. A message from the library comes alone.
"""

import dataclasses
import functools

import checks
import interpreter

PRELUDE = """\
without warning
include common.q
integer i, j  atom a  sequence s, x  object n, o, unset
type positive(integer p) return p > 0 end type
procedure nothing() end procedure
function same(object v) return v end function
x = {1, 2, 3}  s = {{1, 2}, {3, 4, 5}}  n = 5  o = {1}  j = 1073741823
"""
PLACE = f"main.qx:{PRELUDE.count(chr(10)) + 1} "


@dataclasses.dataclass
class Library:
    message: str


@dataclasses.dataclass
class Within:
    routine: str
    message: str
    line: str = PLACE


def reading(subscript, length):
    return f"subscript value {subscript} is out of bounds, reading from a sequence of length {length}"


def assigning(subscript, length):
    return f"subscript value {subscript} is out of bounds, assigning to a sequence of length {length}"


def type_check(name, value):
    return f"type_check error\n{name} is {value}"


def too_many_call_backs(arguments):
    return f"too many call_backs with {arguments} arguments have been created already"


CONDITION = "true/false condition must be an ATOM"
READING_ATOM = "attempt to subscript an atom\n(reading from it)"
ASSIGNING_ATOM = "attempt to subscript an atom\n(assigning to it)"
READING_BY_SEQUENCE = "subscript must be an atom\n(reading an element of a sequence)"
ASSIGNING_BY_SEQUENCE = "subscript must be an atom\n(assigning to subscript of a sequence)"
NO_LENGTH = "length of an atom is not defined"
NO_PAIR = "call_back() argument must be routine_id, or {'+', routine_id}"
UNSET = "not initialized"
OUT_OF_MEMORY = "Your program has run out of memory.\nOne moment please..."
PLATFORM = "WIN32" if interpreter.WINDOWS else "Linux"
LONG_NAME = "v" * 80
FOUR = "function f(atom a, atom b, atom c, atom d) return 0 end function  "
TEN = f"function f({', '.join(f'atom p{k}' for k in range(10))}) return 0 end function  "
FULL = 'i = open("/dev/full", "w")'
NO_SPACE = "can't write to /dev/full (No space left on device)"

TABLE = {
    "arithmetic": [
        ("? n / 0", "attempt to divide by 0"),
        ("? x / -0.0", "attempt to divide by 0"),
        ("? floor(2.5 / 0)", "attempt to divide by 0"),
        ("? (n + 0.5) / 0.0", "attempt to divide by 0"),
        ("? 1.5 / (2.5 - 2.5)", "attempt to divide by 0"),
        ("? 1.5 / 0.0 + 1.5", "attempt to divide by 0"),
        ("? remainder(n, 0)", "Can't get remainder of a number divided by 0"),
        ("? remainder(x, 0.0)", "Can't get remainder of a number divided by 0"),
        ("? 1 / {1, 0}", Library("attempt to divide by 0")),
        ("? remainder(1, {0})", Library("can't get remainder of a number divided by 0")),
        ("x += s", Library("sequence lengths are not the same (3 != 2)")),
        ("? sqrt(-1)", Library("attempt to take square root of a negative number")),
        ("? log(0)", Library("may only take log of a positive number")),
        ("? power(0, 0)", Library("can't raise 0 to power <= 0")),
        ("? rand(0)", Library("argument to rand must be >= 1")),
        ("? and_bits(4294967296, 1)", Library("bitwise operations are limited to 32-bit numbers")),
    ],
    "types": [
        ("i = n / 2", type_check("i", "2.5")),
        ("a = x", type_check("a", "{1,2,3}")),
        ("a = x[1..1] * 1.5", type_check("a", "{1.5}")),
        ("s = n", type_check("s", "5")),
        ("s = s[1][1]", type_check("s", "1")),
        ("i = same(x)", type_check("i", "{1,2,3}")),
        ("positive p  p = 0", type_check("p", "0")),
        ("positive p  p = 1.5", type_check("p", "1.5")),
        ("type low(sequence v) return v[1][1] < 5 end type  low v  v = s  v[1][1] += 4",
         type_check("v", "{{5,2},{3,4,5}}")),
        ("type odd(object v) return 0.0 end type  odd v  v = 1", type_check("v", "1")),
        # A call may pass over a parameter's check only when it knows the value to pass it.
        ('procedure p(integer v) end procedure  write(variable_id("i"), 2.5)  p(i)',
         Within("procedure p", type_check("v", "2.5"))),
        ('constant K = 5  procedure p(integer v) end procedure  write(variable_id("K"), 2.5)  p(K)',
         Within("procedure p", type_check("v", "2.5"))),
        ("procedure p(integer v) end procedure  p(j - j + 0.5)", Within("procedure p", type_check("v", "0.5"))),
        ("procedure p(sequence v) end procedure  p(length(x))", Within("procedure p", type_check("v", "3"))),
        ("procedure p(atom u, positive v) end procedure  p(1, -2)",
         Within("procedure p", type_check("v", "-2"))),
        ("? positive({})", Within("type positive", type_check("p", "{}"), line="main.qx:4 ")),
        ("type t(atom u) t own  if u then own = 0 end if  return u end type  t v  v = 1",
         Within("type t", type_check("own", "0"))),
        ("type t(atom u) t own  for k = 1 to u do own = 0 end for  return u end type  t v  v = 1",
         Within("type t", type_check("own", "0"))),
        ("type t(object v) return v end type  t v  v = {1}", CONDITION),
        ("a = repeat(1000, 40)", type_check("a", "{" + "1000," * 13 + " ...")),
        ("a = 10 & repeat(1, 33)", type_check("a", "{10" + ",1" * 32 + ", ...")),
        ("a = repeat(1, 34)", type_check("a", "{1" + ",1" * 33 + "}")),
        (f"atom {LONG_NAME}  {LONG_NAME} = x", type_check(LONG_NAME, " ...")),
    ],
    # The emitter leaves out the check that would follow these instructions.
    "integer_results": [
        ("x[2] = 2.5  i = x[2]", type_check("i", "2.5")),
        ("i = s[1]", type_check("i", "{1,2}")),
        ("i = j + 1", type_check("i", "1073741824")),
        ("i = j + j", type_check("i", "2147483646")),
        ("i = -2  i -= j", type_check("i", "-1073741825")),
        ("i = o + 1", type_check("i", "{2}")),
        ("a = 0.5  i = a + 1", type_check("i", "1.5")),
        ("positive p  p = s[2]", type_check("p", "{3,4,5}")),
        ("constant K = {1, 2}  a = K", type_check("a", "{1,2}")),
        ("j = machine_func(ALLOCATE, 4)  poke4(j, #40000000)  i = peek4s(j)", type_check("i", "1073741824")),
        ("j = machine_func(ALLOCATE, 4)  poke4(j, -1)  i = peek4u(j)", type_check("i", "4294967295")),
    ],
    "unassigned": [
        ("? unset", UNSET),
        ("unset[1] = 0", UNSET),
        ("unset &= 1", UNSET),
        ("if n = 0 then unset = 1 end if  ? unset", UNSET),
        ("if n then elsif unset then end if  ? unset", UNSET),
        ("if n or same(unset) then ? unset end if", UNSET),
        ('write(variable_id("unset"), read(variable_id("unset")) * 1)  ? unset', UNSET),
        ("procedure p(atom set) atom v  if set then v = 1 else ? v end if end procedure  p(1)  p(0)",
         Within("procedure p", UNSET)),
        ("procedure p(atom set) atom v  if set then v = 1  p(0) else ? v end if end procedure  p(1)",
         Within("procedure p", UNSET)),
        # By its id a routine can run before the top-level code has set what the routine reads.
        ('call_proc(routine_id("p"), {})  unset = 1  procedure p() ? unset end procedure',
         Within("procedure p", UNSET)),
        ('call_proc(routine_id("p"), {})  constant K = same(1)  procedure p() ? K end procedure',
         Within("procedure p", UNSET)),
        ('if n then call_proc(routine_id("q"), {}) end if  unset = 1  '
         'procedure p() ? unset end procedure  procedure q() p() end procedure', Within("procedure p", UNSET)),
    ],
    "control": [
        ("if {} then end if", CONDITION),
        ("while x do end while", CONDITION),
        ("if not x then end if", CONDITION),
        ("if x < 1 then end if", CONDITION),
        ("if 1 <= x then end if", CONDITION),
        ("if x > x then end if", CONDITION),
        ("while 0.5 >= x do end while", CONDITION),
        ("if x != x then end if", CONDITION),
        ("if x and 1 then end if", CONDITION),
        ("if x or 1 then end if", CONDITION),
        ("if (x and 1) then end if", CONDITION),
        ("if (x or 1) then end if", CONDITION),
        ("if (1 and x) = x then end if", CONDITION),
        ("if 1 and x = x then end if", CONDITION),
        ("for v = o to x by x do end for", "for-loop variable is not an atom"),
        ("for v = 1 to x by x do end for", "for-loop limit is not an atom"),
        ("for v = 1 to 0 by x do end for", "for-loop increment is not an atom"),
    ],
    "reading": [
        ("? x[0]", reading(0, 3)),
        ("? x[4]", reading(4, 3)),
        ("? x[0.5]", reading(0, 3)),
        ("? x[3.5]", reading(3, 3)),
        ("? x[4294967297]", reading(4294967297, 3)),
        ("? s[-1][1]", reading(-1, 2)),
        ("? s[2][4]", reading(4, 3)),
        ("? x[o]", READING_BY_SEQUENCE),
        ("? s[1][o]", READING_BY_SEQUENCE),
        ("? n[o]", READING_ATOM),
        ("? x[1][1]", READING_ATOM),
        ("? length(n)", NO_LENGTH),
        ("? x[1][$]", NO_LENGTH),
    ],
    "slicing": [
        ("? n[o..o]", "slice lower index is not an atom"),
        ("? n[0.5..o]", "slice lower index is less than 1"),
        ("? x[0..1]", "slice lower index is less than 1"),
        ("? n[1..o]", "slice upper index is not an atom"),
        ("? n[1..-1]", "slice upper index is less than 0"),
        ("? n[3..1]", "slice length is less than 0"),
        ("? x[2.5..1]", "slice length is less than 0"),
        ("? n[1..1]", "attempt to slice an atom"),
        ("? x[5..4]", "slice starts past end of sequence"),
        ("? x[4..4]", "slice starts past end of sequence"),
        ("x = x[2..4]", "slice ends past end of sequence"),
        ("? x[1..3.5]", "slice ends past end of sequence"),
    ],
    "assigning": [
        ("x[4] = 1", assigning(4, 3)),
        ("x[0] = 1", assigning(0, 3)),
        ("x[3.5] = 1", assigning(3, 3)),
        ("n[o] = 1", ASSIGNING_BY_SEQUENCE),
        ("n[1] = 1", ASSIGNING_ATOM),
        ("s[3][o] = 1", ASSIGNING_BY_SEQUENCE),
        ("s[o][1] = 1", "subscript must be an atom\n(assigning to a sequence of length 2)"),
        ("s[3][9] = 1", assigning(3, 2)),
        ("s[2][4] = 1", assigning(4, 3)),
        ("s[1][1][1] = 0", ASSIGNING_ATOM),
        ("s[9][1] = 1 / 0", "attempt to divide by 0"),
        ("s[9][$] = 1", reading(9, 2)),
        ("x[1][$] = 1", NO_LENGTH),
        ('function f() write(variable_id("s"), {}) return 0 end function  s[2][1] = f()', assigning(2, 0)),
        ("x[2..3] = {9}", "lengths do not match on assignment to slice"),
        ("x[1.5..3] = {8, 9}", "lengths do not match on assignment to slice"),
        ("n[1..2] = {9}", "lengths do not match on assignment to slice"),
        ("n[1..2] = 9", "attempt to slice an atom"),
        ("x[0..1] = 9", "slice lower index is less than 1"),
        ("x[3..4] = 9", "slice ends past end of sequence"),
        ("s[3][0..0] = 9", assigning(3, 2)),
        ("s[1][4..3] = {}", "slice starts past end of sequence"),
        ("x[1][1..1] = 9", "attempt to slice an atom"),
    ],
    "updating": [
        ("x[4] += 1", reading(4, 3)),
        ("n[1] &= 1", READING_ATOM),
        ("s[1][3] += 1", reading(3, 2)),
        ("s[1][1][1] += 0", READING_ATOM),
        ("s[o][1] += 1", READING_BY_SEQUENCE),
        # The fetch takes a sequence for a list of subscripts; only the store refuses it.
        ("s[{2, 3}] += 1", ASSIGNING_BY_SEQUENCE),
        ("s[{2, 4}] += 1", reading(4, 3)),
        ("s[1][{}] += 1", ASSIGNING_BY_SEQUENCE),
        ("s[2][{7}] += 1", reading(7, 3)),
        ("n[1..1] += 1", READING_ATOM),
        ("x[o..1] += 1", "slice lower index is not an atom"),
        ("x[0..1] += 1", reading(0, 3)),
        ("s[2][4..3] += 1", reading(4, 3)),
        ("s[2][3..4] += 1", "slice ends past end of sequence"),
        ("x[1..2] &= 1", "lengths do not match on assignment to slice"),
    ],
    "calls": [
        ("call_proc(0, {})", "invalid routine id"),
        ('call_proc(routine_id("nothing") + 1, {})', "invalid routine id"),
        ('call_proc(routine_id("nothing") + 0.5, {})', "invalid routine id"),
        ('? call_func({routine_id("same")}, {1})', "invalid routine id"),
        ('? call_func(routine_id("nothing"), 0)', "nothing() does not return a value"),
        ('call_proc(routine_id("positive"), 0)', "the value returned by positive() must be assigned or used"),
        ('call_proc(routine_id("nothing"), 0)', "argument list must be a sequence"),
        ('? call_func(routine_id("same"), {})',
         "call to same() via routine-id should pass 1 arguments, not 0"),
        ("function f() if n = 0 then return 1 end if end function  ? f()",
         Within("function f", "attempt to exit a function without returning a value")),
    ],
    "call_backs": [
        ("? machine_func(CALL_BACK, 1)", "Invalid routine id"),
        ("? machine_func(CALL_BACK, {'+', -1})", "Invalid routine id"),
        ('? machine_func(CALL_BACK, {routine_id("same")})', NO_PAIR),
        ('? machine_func(CALL_BACK, {o, routine_id("same")})', NO_PAIR),
        ('for k = 1 to 2 do a = machine_func(CALL_BACK, routine_id("nothing")) end for',
         too_many_call_backs(0)),
        ('a = machine_func(CALL_BACK, routine_id("same"))  ? machine_func(CALL_BACK, routine_id("positive"))',
         too_many_call_backs(1)),
        (FOUR + 'for k = 1 to 12 do a = machine_func(CALL_BACK, routine_id("f")) end for',
         too_many_call_backs(4)),
        (TEN + '? machine_func(CALL_BACK, routine_id("f"))', too_many_call_backs(10)),
        ("machine_proc(CRASH_ROUTINE, 1)", "crash routine requires a valid routine id"),
        ('machine_proc(CRASH_ROUTINE, {routine_id("same")})', "crash routine requires a valid routine id"),
        ('machine_proc(CRASH_MESSAGE, "hidden")  machine_proc(CRASH_MESSAGE, 0)  ? x[0]', reading(0, 3)),
    ],
    "built_ins": [
        ('printf(open("missing", "r"), "%d", 1)', Library("bad file number (-1)")),
        ("puts(-1, 'a')", Library("bad file number (-1)")),
        ("? getc(1)", Library("wrong file mode for attempted operation")),
        ('i = open("main.qx", "r")  a = getc(i)  close(i)  a = getc(i)',
         Library("file number 4 is not open")),
        ('printf(1, "%s%d", {""})', Library("not enough values to print in printf()")),
        ('? sprintf("%d", {})', Library("not enough values to print in sprintf()")),
        ('? sprintf("%1073741801d", 5)', Library(OUT_OF_MEMORY)),
        ("n = append(n, 1)", "first argument of append must be a sequence"),
        ("x[1] = prepend(x[1], 1)", "first argument of prepend must be a sequence"),
        ("abort(o)", Library("an integer was expected, not a sequence")),
        ("close(o)", Library("file number must be an atom")),
        ("? open(\"x\", {'w', 0, 0, 0})", Library("invalid open mode")),
        ("? repeat(0, -1)", Library("repetition count must not be negative")),
        ("? find(1, n)", Library("second argument of find() must be a sequence")),
        ("? match({}, x)", Library("first argument of match() must be a non-empty sequence")),
        ("? peek({1, o})", Library("peek: an integer was expected, not a sequence")),
        ("? peek4s({o, 1})", Library("peek4s/peek4u: an integer was expected, not a sequence")),
        ("? peek4u({1, o})", Library("peek: an integer was expected, not a sequence")),
        ("pixel(1, x)", Library(f"pixel() is not supported in Qelm for {PLATFORM}")),
    ],
    # Wherever the data was to reach the file, and before anything that follows.
    "failed_writes": [
        (f"{FULL}  puts(i, 'x')  close(i)  ? 1", Library(NO_SPACE)),
        (f"{FULL}  puts(i, repeat('x', 9000))  ? 1", Library(NO_SPACE)),
        (f'{FULL}  printf(i, "%s", {{repeat(\'x\', 9000)}})  ? 1', Library(NO_SPACE)),
        (f"{FULL}  print(i, repeat(1, 5000))  ? 1", Library(NO_SPACE)),
        (f"{FULL}  puts(i, 'x')  machine_proc(60, i)  ? 1", Library(NO_SPACE)),
        (f"{FULL}  puts(i, 'x')  ? machine_func(19, {{i, 0}})", Library(NO_SPACE)),
        (f'{FULL}  puts(i, \'x\')  system("", 2)  ? 1', Library(NO_SPACE)),
        (f"{FULL}  puts(i, 'x')", Library(NO_SPACE)),
        (f"{FULL}  puts(i, 'x')  abort(0)", Library(NO_SPACE)),
        (f"{FULL}  puts(i, 'x')  abort(2)", Library(NO_SPACE)),
    ],
}


def check(source, expected):
    result = checks.run(PRELUDE + source + "\n")
    report = result.files.get("qx.err", "")
    if isinstance(expected, Library):
        checks.same_text("qx.err", report, f"Fatal run-time error:\n{expected.message}\n")
        checks.same_errors(result, f"\nFatal run-time error:\n{expected.message}\n\n")
    elif isinstance(expected, Within):
        begins(report, f"{expected.line}in {expected.routine}()\n{expected.message}\n")
    else:
        begins(report, f"{PLACE}\n{expected}\n\n")
        checks.same_errors(result, f"\n{PLACE}\n{expected}\n\n--> see qx.err\n")
    checks.same("the output", result.output, "")
    checks.same("the status", result.status, 1)


def begins(report, heading):
    checks.same_text("qx.err", report[:len(interpreter.native_lines(heading))], heading)


def tests():
    for group, rows in TABLE.items():
        for source, expected in rows[:1] if interpreter.WINDOWS else rows:
            yield f"errors/{group}: {source}", functools.partial(check, source, expected)
        if interpreter.WINDOWS:
            yield f"errors/{group}: the other rows", checks.too_slow_under_wine
