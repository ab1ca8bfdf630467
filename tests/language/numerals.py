"""Decimal numerals read as the double nearest to them, compared with Python's reading, which is exact.

Each numeral is printed with 17 significant digits, which tell every double apart. One program holds them all.
"""

import math
import random
import struct
from fractions import Fraction

import checks

SEED = 17
RANDOM_NUMERALS = 3000
LONG_NUMERALS = 100
MOST_SHOWN = 20
MOST_SHOWN_CHARACTERS = 70

SMALLEST = 2.0**-1074
LARGEST = math.nextafter(math.inf, 0)
BEYOND_LARGEST = Fraction(2**1024)


def random_double(chance):
    """Any double from 0 up that is a number and finite, each bit pattern as likely."""
    while (bits := chance.getrandbits(63)) >> 52 == 0x7FF:
        pass
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def exact(fraction):
    """The decimal numeral of a fraction whose denominator is a power of 2, digit for digit."""
    twos = fraction.denominator.bit_length() - 1
    digits = str(fraction.numerator * 5**twos).rjust(twos + 1, "0")
    return f"{digits[:-twos]}.{digits[-twos:]}" if twos else digits


def halfway_above(x):
    """The numeral of the point halfway between the double x and the next one up."""
    above = math.nextafter(x, math.inf)
    return exact((Fraction(x) + (Fraction(above) if above < math.inf else BEYOND_LARGEST)) / 2)


# Where a reader that is not exact goes wrong: halfway between two doubles (which goes to the even one) and
# next to such points, long texts whose last digits decide, the ends of the range, and needless zeros.
HARD = [
    "9007199254740993", "9007199254740995", "9007199254740993.00000000000000000000000000000000001",
    halfway_above(1.0), halfway_above(1.0) + "0" * 1000 + "1", "1.00000000000000011102230246251565404236316",
    halfway_above(2.0**-1022 - SMALLEST), halfway_above(SMALLEST), halfway_above(LARGEST),
    str(int((Fraction(LARGEST) + BEYOND_LARGEST) / 2) - 1),
    "1e23", "8.98846567431158e307", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
    "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308", "1.7976931348623158e308",
    "1.7976931348623159e308", "0.000001", "1.15", "0.1", "0.3", "123456789012345678901234567890",
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706",
    "0" * 400 + "1." + "0" * 400 + "5e-1", "." + "0" * 350 + "1e351", "1" + "0" * 400 + "e-400",
    "0000000000", "0.0e400", "1e0000000000000000000000022", "7e-0330", "1e400", "1e-400",
    # Exponents past 1000, which the digits before them may or may not bring back among the doubles.
    "1" + "0" * 10010 + "e-10010", "0." + "0" * 10019 + "1e10020", "123" + "0" * 3000 + "e-3001",
    "1" * 2000 + "e-2100", "0." + "0" * 5000 + "25e4999", "0." + "0" * 1300 + "1e12345", "1e" + "9" * 30,
    "1e-" + "9" * 30, "1" + "0" * 2000 + "e-" + "9" * 25,
    *(f"1e{power}" for power in range(-330, 311)),
]


def random_numeral(chance):
    """Digits of any length with a point anywhere, or the close reading of a random double."""
    kind = chance.randrange(4)
    if kind == 0:
        return f"{random_double(chance):.{chance.randrange(18)}e}"
    if kind == 1:
        return halfway_above(random_double(chance))
    length = chance.choice((1, 15, 16, 17, 18, 19, 25, 60, 900))
    digits = "".join(chance.choice("0123456789") for _ in range(length))
    point = chance.randrange(len(digits) + 1)
    text = digits[:point] + ("." + digits[point:] if point < len(digits) else "")
    if kind == 2:
        text += f"e{chance.choice(('', '-', '+'))}{chance.randrange(400):0{chance.randrange(1, 5)}}"
    return text


def long_numeral(chance):
    """Over a thousand digits, with an exponent that brings the first of them back among the doubles."""
    length = chance.randrange(1001, 12000)
    digits = chance.choice("123456789") + "".join(chance.choice("0123456789") for _ in range(length - 1))
    place = chance.randrange(-330, 310)
    if chance.randrange(2):
        return f"{digits}e{place - length + 1}"
    return f"0.{'0' * length}{digits}e{place + length + 1}"


def shortened(numeral):
    return numeral if len(numeral) <= MOST_SHOWN_CHARACTERS else f"{numeral[:30]}...{numeral[-30:]}"


def check():
    chance = random.Random(SEED)
    numerals = HARD + [random_numeral(chance) for _ in range(RANDOM_NUMERALS)]
    numerals += [long_numeral(chance) for _ in range(LONG_NUMERALS)]
    source = "".join(f'printf(1, "%.17g\\n", {numeral})\n' for numeral in numerals)
    result = checks.run(source)
    checks.same("the status", result.status, 0)
    printed = result.output.splitlines()
    checks.same("the number of lines", len(printed), len(numerals))
    wrong = [f"{shortened(numeral)}: {text}, not {float(numeral):.17g}"
             for numeral, text in zip(numerals, printed) if float(text) != float(numeral)]
    if wrong:
        raise AssertionError(f"{len(wrong)} numerals misread, among them:\n" + "\n".join(wrong[:MOST_SHOWN]))


def tests():
    yield "numerals/nearest double", check
