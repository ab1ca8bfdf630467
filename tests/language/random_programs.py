"""Long random runs of assignments among a few variables, checked against a model in which nothing is shared.

The executor changes a value in place whenever it believes that nothing else holds it. Here values are copied,
nested, cut and joined in every order, so a wrong belief shows as a change in some other variable.
In the model an atom is a number and a sequence is a tuple.
"""

import functools
import operator
import random

import checks

SEEDS = range(3)
STATEMENTS = 2500
NAMES = "abcd"
MOST_CHARACTERS = 100
LARGEST_ATOM = 5000
# Multiples of this are printed exactly.
FINEST_FRACTION = 1 / 16
ARITHMETIC = {"+": operator.add, "-": operator.sub, "*": operator.mul}


class Unsuitable(Exception):
    """The statement being made would fail, or its result would be unwieldy."""


def require(condition):
    if not condition:
        raise Unsuitable


def is_sequence(x):
    return isinstance(x, tuple)


def elements(x):
    return x if is_sequence(x) else (x,)


def printed(x):
    if is_sequence(x):
        return "{" + ",".join(map(printed, x)) + "}"
    require(abs(x) <= LARGEST_ATOM and x % FINEST_FRACTION == 0)
    return f"{x + 0:.10g}"


def combined(sign, x, y):
    if sign == "&":
        return elements(x) + elements(y)
    if not is_sequence(x) and not is_sequence(y):
        # The sign of a zero would depend on which operands are doubles.
        require(sign != "*" or x * y != 0)
        return ARITHMETIC[sign](x, y)
    xs = x if is_sequence(x) else (x,) * len(y)
    ys = y if is_sequence(y) else (y,) * len(x)
    require(len(xs) == len(ys))
    return tuple(combined(sign, *pair) for pair in zip(xs, ys))


def replaced(whole, path, value):
    """The path's steps are Python indices; the last may be a slice."""
    if not path:
        return value
    step, parts = path[0], list(whole)
    if isinstance(step, slice):
        require(not is_sequence(value) or len(value) == len(whole[step]))
        parts[step] = value if is_sequence(value) else [value] * len(whole[step])
    else:
        parts[step] = replaced(whole[step], path[1:], value)
    return tuple(parts)


class Generator:
    """Makes source text together with its value."""

    def __init__(self, seed):
        self.random = random.Random(seed)
        self.variables = {name: (1, (2.5, 3)) for name in NAMES}

    def subscript(self, position, length):
        computed = [f"$ - {length - position}", f"{position - 0.5} + 0.5"]
        return str(position) if self.random.random() < 0.5 else self.random.choice(computed)

    def place(self):
        """A variable with some subscripts and perhaps a slice: its text, its value, its name and its path."""
        name = self.random.choice(NAMES)
        text, value, path = name, self.variables[name], []
        while is_sequence(value) and value and self.random.random() < 0.6:
            first = self.random.randrange(len(value))
            text += "[" + self.subscript(first + 1, len(value))
            if self.random.random() < 0.25:
                last = self.random.randint(first, len(value))
                text += f"..{self.subscript(last, len(value))}]"
                return text, value[first:last], name, [*path, slice(first, last)]
            text, value, path = text + "]", value[first], [*path, first]
        return text, value, name, path

    def expression(self, depth, target):
        """The target comes up often, as the first operand above all, since that is what is done in place."""
        if depth == 0:
            literal = self.random.choice([("1", 1), ("3", 3), ("0.5", 0.5), ('"ab"', (97, 98)), ("{}", ())])
            return self.random.choice([target, literal, self.place()[:2], self.place()[:2]])
        x, u = target if self.random.random() < 0.4 else self.expression(depth - 1, target)
        y, v = self.expression(self.random.randrange(depth), target)
        z, w = self.expression(0, target)
        sign = self.random.choice("+-*&")
        text, value = self.random.choice([
            (f"({x} {sign} {y})", lambda: combined(sign, u, v)),
            (f"({x} & {y} & {z})", lambda: elements(u) + elements(v) + elements(w)),
            (f"append({x}, {y})", lambda: require(is_sequence(u)) or u + (v,)),
            (f"prepend({x}, {y})", lambda: require(is_sequence(u)) or (v,) + u),
            (f"{{{x}, {y}}}", lambda: (u, v)),
            (f"{{{x}}}", lambda: (u,)),
            (f"repeat({x}, 2)", lambda: (u, u)),
            (f"({x} * 2)", lambda: combined("+", u, u)),
            (f"({x} / 2)", lambda: combined("*", u, 0.5)),
            (f"power({x}, 2)", lambda: combined("*", u, u)),
            (f"(-{x})", lambda: combined("*", u, -1)),
            (f"same({x})", lambda: u),
            # This could assign to anything, so a nested target is changed through a copy.
            (f"call_func(SAME, {{{x}}})", lambda: u),
            (f"extended({x}, {y})", lambda: elements(u) + elements(v)),
        ])
        return text, value()

    def statement(self):
        target, old, name, path = self.place()
        source, value = self.expression(self.random.choice([0, 0, 1, 1, 1, 2]), (target, old))
        sign = self.random.choice(["", "", "", "", "&", "&", "+", "-", "*"])
        whole = replaced(self.variables[name], path, combined(sign, old, value) if sign else value)
        require(len(printed(whole)) <= MOST_CHARACTERS)
        self.variables[name] = whole
        return f"{target} {sign}= {source}"

    def steps(self):
        """Each statement, and how all the variables print after it."""
        while True:
            try:
                yield self.statement(), printed(tuple(self.variables.values()))
            except Unsuitable:
                pass


ROUTINES = """\
include common.q
function same(object x) return x end function
constant SAME = routine_id("same")
function extended(object x, object y) x &= y  return x end function
"""
DECLARATIONS = f"object {', '.join(NAMES)}\n" + "".join(f"{name} = {{1, {{2.5, 3}}}}\n" for name in NAMES)
# Printing a sequence of the variables would leave one more holder of each in a temporary.
SHOW = "puts(1, '{')  " + "  puts(1, ',')  ".join(f"print(1, {name})" for name in NAMES) + "  say(\"}\")"


def check(seed, in_routine):
    steps = [step for _, step in zip(range(STATEMENTS), Generator(seed).steps())]
    body = DECLARATIONS + "".join(f"{statement}  {SHOW}\n" for statement, _ in steps)
    result = checks.run(ROUTINES + (f"procedure run()\n{body}end procedure\nrun()\n" if in_routine else body))
    before = "at first"
    for (statement, after), line in zip(steps, result.output.splitlines()):
        checks.same(f"with {', '.join(NAMES)} {before}, the result of {statement}", line, after)
        before = after
    checks.succeeded(result, "".join(after + "\n" for _, after in steps))


def tests():
    for seed in SEEDS:
        yield f"values/random_{seed}", functools.partial(check, seed, in_routine=seed % 2)
