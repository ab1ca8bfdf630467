"""Deep values in the two layouts that are too long to quote in a test program: ? and the run-time report.

Each runs in little machine stack, where a walk that took stack for each level would end long before the
bottom.
"""

import checks

STACK_KILOBYTES = 384
# The layout of ? grows with the square of the depth: this one writes 18 megabytes.
PRETTY_DEPTH = 3000
PRETTY_WIDTH = 72
REPORT_DEPTH = 1_000_000
# The report stops a value after 500 lines, once the value is this deep.
REPORTED_LEVELS = 1000


def chain(depth):
    return f"object s\ns = 1\nfor i = 1 to {depth} do s = {{s}} end for\n"


def pretty_chain(depth):
    """What ? writes for the number 1 inside this many pairs of braces."""
    lines, line = [], ""
    for level in range(depth):
        if level > 0:
            lines.append(line)
            line = " " * (2 * level)
        if len(line) + 1 > PRETTY_WIDTH:
            lines.append(line)
            line = ""
        line += "{"
    line += "1}"
    for level in reversed(range(depth - 1)):
        lines.append(line)
        line = " " * (2 * level) + "}"
    return "\n".join([*lines, line, ""])


def pretty_layout():
    result = checks.run(chain(PRETTY_DEPTH) + "? s\n", stack_kilobytes=STACK_KILOBYTES)
    checks.succeeded(result, pretty_chain(PRETTY_DEPTH))


def report():
    source = chain(REPORT_DEPTH) + "integer z\nz = 0\n? 1 / z\n"
    result = checks.run(source, stack_kilobytes=STACK_KILOBYTES)
    checks.same("the status", result.status, 1)
    text = result.files["qx.err"].replace("\r\n", "\n")
    head = "main.qx:6 \nattempt to divide by 0\n\n\n\nGlobal & Local Variables\n\n main.qx:\n    s = {\n"
    checks.same("the start of the report", text[:len(head)], head)
    tail = " ...\n    i = 1000000\n    z = 0\n\n"
    checks.same("the end of the report", text[-len(tail):], tail)
    checks.same("the levels shown", text.count("{"), REPORTED_LEVELS)


def tests():
    yield "depth/pretty_layout", pretty_layout
    yield "depth/report", report
