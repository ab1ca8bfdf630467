"""Statements given values that make no sense to them finish or end with a report, and never crash.

In each statement, every value of VALUES takes the place of one sensible operand at a time. The attempts
share a process until one of them ends it; a new process then goes on with the next.
"""

import functools
import re

import checks
import interpreter

VALUES = ['0', '-1', '2.5', '1e300', '1e400 - 1e400', '{}', '"ab"', '{{1}, 2.5}']
# For an address, a size or a service number, where an atom is taken at its word and may well crash.
SEQUENCES = ['{}', '{MEMORY}', '{MEMORY, -1}', '{{1}, 1, 1}']

# <operand> is replaced by VALUES, and <@operand> by SEQUENCES.
BUILT_INS = """
o = append(<s>, 1)
o = prepend(<s>, 1)
o = <s>  o = append(o, 1)
s[1] = <s>  s[1] = append(s[1], 1)
o = repeat(1, <2>)
o = find(<1>, <s>)
o = match(<s>, <s>)
o = rand(<2>)
o = floor(<7> / <3>) & floor(<7> / 2)
o = remainder(<7>, <3>)
o = power(<-2>, <3>)
o = sqrt(<4>) & tan(<1>)
o = log(<2>)
o = or_bits(<1>, <2>) & not_bits(<1>)
o = peek(<@MEMORY>)
o = peek4s(<@MEMORY>)
o = peek4u(<@MEMORY>)
poke(<@MEMORY>, <1>)
poke4(<@MEMORY>, <1>)
mem_copy(<@MEMORY>, <@MEMORY>, <@1>)
mem_set(<@MEMORY>, <1>, <@1>)
call(<@0>)
o = c_func(<EXTERNAL>, <{1}>)
c_proc(<EXTERNAL>, {1})
o = open(<"main.qx">, <"r">)
close(<24>)
o = getc(<0>)
o = gets(<0>)
puts(<1>, <"a">)
print(<1>, 1)
printf(<1>, <"%d">, <1>)
o = sprintf("%s%x%f", <1>)
o = getenv(<"PATH">)
o = system_exec("", <@0>)
abort(<@1>)
trace(<0>)  profile(<0>)
o = routine_id(<"same">) & variable_id(<"o">)
o = routine_name(<1>) & variable_name(<1>)
o = read(<1>)  write(<1>, 1)
o = call_func(<SAME>, <{1}>)
o = machine_func(<@53>, 0)
machine_proc(<@38>, 0)
o = machine_func(CALL_BACK, <1>)
machine_proc(CRASH_ROUTINE, <SAME>)  o = 1 / 0
machine_proc(CRASH_FILE, <"qx.err">)  o = 1 / 0
"""

# The compiler takes a variable's type and a constant's value for granted, but write() can put anything there.
OVERWRITTEN = """
write(variable_id("i"), <1>)  o = {i + j, i - j, i * j, i + 1, i / 2, floor(i / 2), -i, not i, i < j}
write(variable_id("i"), <1>)  j = i  o = j + j
write(variable_id("i"), <1>)  j = i + j
write(variable_id("i"), <1>)  j = j - i
write(variable_id("i"), <1>)  j = i + 1
write(variable_id("i"), <1>)  j = and_bits(i, j)  o = s[j]
write(variable_id("i"), <1>)  if i = j then o = 1 elsif i < j then o = 2 elsif j >= i then o = 3 end if
write(variable_id("i"), <1>)  s[1] = i  s[2][1] = i  o = s[i]
write(variable_id("i"), <1>)  s[i][i] = 1
write(variable_id("i"), <1>)  s[i] += 1
write(variable_id("i"), <1>)  o = s[i..2]  s[1..i] = 0
write(variable_id("s"), <s>)  j = s[1]
write(variable_id("s"), <s>)  s[1] = j  s &= j  s = s[1..1]
write(variable_id("s"), <s>)  s &= "a"  s = s & 1 & s  s[$][1] = 0
write(variable_id("s"), <s>)  s = prepend(s, 1)
write(variable_id("K"), <3>)  j = K  o = s[j]
write(variable_id("TEXT"), <"ab">)  s = TEXT  s = append(s, TEXT[1])
write(variable_id("i"), <1>)  for v = i to 2 do exit end for
write(variable_id("K"), <3>)  for v = 1 to K do exit end for  for v = 1 to 2 by K do exit end for
for up = 1 to 3 do  j += 1  write(variable_id("up"), <1>)  if j > 4 then exit end if  end for
for down = 3 to 1 by -1 do  j += 1  write(variable_id("down"), <1>)  if j > 4 then exit end if  end for
for v = 1 to K do  j += 1  write(variable_id("K"), <3>)  if j > 4 then exit end if  end for
for v = 1 to 9 by K do  j += 1  write(variable_id("K"), <3>)  if j > 4 then exit end if  end for
s[1][1] = replace_s(<s>)
s[1][1..1] += replace_s(<s>)
"""

# Statements for a value `deep` that is nested a million levels down, and its twin.
DEEP = """
o = compare(deep, twin) & find(deep, {twin})
o = deep + twin
o = -deep
print(1, deep)
i = deep
o = 1 / 0
"""
BUILD_DEEP = "deep = {}  twin = {}  for k = 1 to 1000000 do deep = {deep}  twin = {twin} end for  "

PRELUDE = """\
without warning
include common.q
object o, deep, twin
sequence s
integer i, j
function same(object x) return x end function
function replace_s(object x) write(variable_id("s"), x) return 0 end function
constant K = 3, TEXT = "ab", MEMORY = machine_func(ALLOCATE, 16), SAME = routine_id("same"),
         EXTERNAL = as_external(SAME, 1)
procedure begin(integer attempt)
    printf(1, "\\nattempt %d\\n", attempt)
    s = fresh({{1, 2}, {3, 4}})  i = 1  j = 1
    write(variable_id("K"), 3)  write(variable_id("TEXT"), "ab")
end procedure
"""
OPERAND = re.compile(r"<(@?)([^ <>][^<>]*)>")


def variants(statement):
    for chosen in OPERAND.finditer(statement):
        for value in SEQUENCES if chosen[1] else VALUES:
            changed = f"{statement[:chosen.start()]}({value}){statement[chosen.end():]}"
            yield OPERAND.sub(r"\2", changed)


def program(attempts):
    return PRELUDE + "".join(f"procedure p{n}() begin({n})  {text} end procedure  p{n}()\n"
                             for n, text in enumerate(attempts))


def survive(attempts):
    while attempts:
        result = checks.run(program(attempts))
        begun = len(re.findall(r"\nattempt \d+", result.output))
        assert begun > 0, f"the program did not start:\n{result.errors}"
        reported = result.status == 1 and (result.errors or "qx.err" in result.files)
        finished = result.status == 0 and begun == len(attempts)
        assert reported or finished, f"status {result.status} and no report from {attempts[begun - 1]}"
        attempts = attempts[begun:]


def tests():
    for statement in DEEP.strip().split("\n"):
        yield f"deep_values: {statement}", functools.partial(survive, [BUILD_DEEP + statement])
    if interpreter.WINDOWS:
        yield "wrong_kinds", checks.too_slow_under_wine
        return
    for statement in (BUILT_INS.strip() + OVERWRITTEN.rstrip()).split("\n"):
        yield f"wrong_kinds: {statement}", functools.partial(survive, list(variants(statement)))
