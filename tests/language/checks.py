"""What all the language tests share: how a program is run in this build, and how texts are compared."""

import difflib
import unittest
from pathlib import Path

import interpreter

FOLDER = Path(__file__).parent
REPORTS = ("qx.err", "qx_crash.err", "ctrace.out")
MEGABYTE = 1 << 20
# What qemu and Wine need for themselves, beside the program's memory.
EMULATOR_MEGABYTES = 256 if interpreter.EMULATED else 0
# Runaway output ends with a signal before it fills the disk.
LARGEST_FILE = 64 * MEGABYTE
MOST_DIFFERENT_LINES = 40


def run(source, *, name=interpreter.MAIN_FILE, arguments=(), files=None, megabytes=None, **options):
    """Runs a program that may include common.q. Whatever it does, it must not crash or upset the checking tools."""
    files = {name: source, **common_file(), **(files or {})}
    result = interpreter.run([name, *arguments], files=files, wrapper=wrapper(megabytes), **options)
    if result.status < 0 or result.status == interpreter.FINDING_STATUS:
        raise AssertionError(f"status {result.status} after the output\n{result.output[-200:]}\n{result.errors}")
    return result


def common_file():
    return {"common.q": (FOLDER / "common.q").read_bytes()}


def wrapper(megabytes):
    limits = ["prlimit", f"--fsize={LARGEST_FILE}"]
    # Valgrind itself gives up when memory runs out, so such a run has only the sanitizer watching it.
    if megabytes:
        return [*limits, f"--data={(megabytes + EMULATOR_MEGABYTES) * MEGABYTE}"]
    return [*limits, *interpreter.VALGRIND] if interpreter.CHECKED else limits


def skip(reason):
    raise unittest.SkipTest(reason)


def same(what, actual, expected):
    if actual == expected:
        return
    lines = difflib.unified_diff(quoted_lines(expected), quoted_lines(actual), "expected", "actual", lineterm="")
    raise AssertionError("\n".join([f"{what} differs:", *list(lines)[:MOST_DIFFERENT_LINES]]))


def quoted_lines(value):
    return [repr(line) for line in value.splitlines(keepends=True)] if isinstance(value, str) else [repr(value)]


def same_text(what, actual, expected):
    """Compares a text file or the standard output, byte for byte, with the platform's line ends."""
    same(what, actual, expected and interpreter.native_lines(expected))


def same_errors(result, expected):
    # On Windows standard error always goes to the console.
    if not interpreter.WINDOWS:
        same("standard error", result.errors, expected)


def succeeded(result, output):
    same("qx.err", result.files.get("qx.err"), None)
    same_errors(result, "")
    same_text("the output", result.output, output)
    same("the status", result.status, 0)
