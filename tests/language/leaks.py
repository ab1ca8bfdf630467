"""A loop over every kind of instruction runs in constant memory."""

import checks
import interpreter

PROGRAM = checks.FOLDER / "limits/every_instruction.qx"
FEW_ROUNDS = 100
# One lost double in each round would come to 1,500 kilobytes.
MANY_ROUNDS = 100_000
SLACK_KILOBYTES = 512


def peak_kilobytes(rounds):
    result = interpreter.run_file(PROGRAM, arguments=[rounds], files=checks.common_file(),
                                  wrapper=["time", "--format=%M", "--output=peak"])
    checks.succeeded(result, "45\n")
    return int(result.files["peak"])


def constant_memory():
    if interpreter.EMULATED or interpreter.CHECKED:
        checks.skip("the figure would be the emulator's or the sanitizer's")
    growth = peak_kilobytes(MANY_ROUNDS) - peak_kilobytes(FEW_ROUNDS)
    assert growth <= SLACK_KILOBYTES, f"{MANY_ROUNDS} rounds took {growth} kilobytes more than {FEW_ROUNDS}"


def tests():
    yield "leaks/constant_memory", constant_memory
