"""The trace file ctrace.out, byte for byte."""

import checks
import interpreter

RING_RECORDS = 500
TRAILER = ["", "=== THE END ===", "", "", ""]


def record(text):
    return f"{text:<77.77}\r\n" if interpreter.WINDOWS else f"{text:<78.78}\n"


def traced(name, source, numbers):
    lines = source.split("\n")
    return [f"{name:.20}:{number}\t{lines[number - 1]}" for number in numbers]


def expect_trace(result, texts):
    checks.same("ctrace.out", result.files.get("ctrace.out"), "".join(map(record, texts)))


STATEMENTS = """\
with trace
include sub/a_rather_long_file_name.q
without trace
procedure quiet() ? 0 end procedure
with trace
integer n
n = 0
trace(1)
for i = 1 to 2 do
    if i = 1 then
        twice()
    elsif i = 3 then
        n = 9
    else
        n = 1  n += 1  -- one record for a line, cut off where the record ends, however long the line is
    end if
end for
while n do
    n -= 1
end while
quiet()
trace(0.5)
? 1
trace(-2)
? 2
"""
INCLUDED = """\
global procedure twice()
\t? 2
end procedure
"""


def statements():
    result = checks.run(STATEMENTS, files={"sub/a_rather_long_file_name.q": INCLUDED})
    checks.succeeded(result, "2\n0\n1\n2\n")
    after_the_call = [17, 10, 12, 15, 17, 18, 19, 20, 19, 20, 21, 22, 25]
    expect_trace(result, [*traced("main.qx", STATEMENTS, [9, 10, 11]),
                          *traced("a_rather_long_file_name.q", INCLUDED, [2, 3]),
                          *traced("main.qx", STATEMENTS, after_the_call),
                          *TRAILER])


def ring():
    count = 2 * RING_RECORDS
    source = "with trace\ninteger n  trace(1)\n" + "".join(f"n = {n}\n" for n in range(1, count + 1))
    result = checks.run(source)
    checks.succeeded(result, "")
    lines = traced("main.qx", source, range(3, count + 3))
    survivors = lines[RING_RECORDS + len(TRAILER):-1]
    expect_trace(result, [lines[-1], *TRAILER, *survivors, *[""] * len(TRAILER)])


def off_by_default():
    result = checks.run("trace(1)\n? 1\nwith trace\n? 2\n")
    checks.succeeded(result, "1\n2\n")
    checks.same("ctrace.out", result.files.get("ctrace.out"), None)


def unwritable():
    result = checks.run("with trace\ntrace(1)\n? 1\n", files={"ctrace.out/in_the_way": ""})
    checks.same_text("qx.err", result.files.get("qx.err"),
                     "main.qx:3 \nCouldn't open ctrace.out\n\n\n\nGlobal & Local Variables\n\n")
    checks.same("the status", result.status, 1)


def tests():
    for test in (statements, ring, off_by_default, unwritable):
        yield f"trace/{test.__name__}", test
